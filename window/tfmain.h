#pragma once
// The main window: open a ZRL 2 record, convert it, see the input, the ZRL 1
// lines and the headquarters pairs, and save the ZRL 1 lines.

#include "background_job.h"
#include "conversion/line_list.h"
#include "file_kinds_by_name.h"
#include "line_list_model.h"
#include "save_target.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

class QFileDialog;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace zrlwindow {

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    enum class MessageKind { Plain, Error };

    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    // Open, Convert and Save: each asks what it needs, then starts the work.
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // The work of the commands, without the dialogs: each runs off the
    // window's thread while the window goes on, one at a time (none starts
    // while another is under way), and ends by showing its result and then
    // reporting what failed. File names are the bytes the system knows the
    // file by.
    void OpenFile(const std::string& fileName);
    void ConvertRecord();
    // Refuses, in a box, a target the lines must not go to.
    void SaveRecord(const std::string& fileName);

    // Whether the work of a command is under way.
    bool Busy() const { return job_.Running(); }

    QLabel* Label1;
    QLabel* Label2;
    QListView* log;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QListView* zrl;
    QListView* hq;
    QTextEdit* Memo1;
    QProgressBar* ProgressBar1; // how far the work under way has got, once it takes a while
    QFileDialog* dlgOpen;
    QFileDialog* dlgSave;

protected:
    // What the user is asked and told; tests answer and capture these.
    virtual std::optional<QString> AskOpenFileName();
    virtual std::optional<QString> AskSaveFileName();
    virtual void ShowMessage(MessageKind kind, const QString& caption, const QString& text);

    // A file dropped onto the window is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Closing the window abandons the work under way.
    void closeEvent(QCloseEvent* event) override;

private:
    struct ConversionRun;

    void BuildComponents();
    // Stops the work under way, as Escape does: what it made so far is let
    // go, and nothing is reported.
    void StopWork();
    // Button1 as enabled; Button2 and Button3 once a record is open.
    void SetCommandsEnabled(bool enabled);
    // Starts work, total units long, and handOver after it. Meanwhile the
    // commands wait, and ProgressBar1 shows how far the work has got once it
    // takes a while. Raises std::bad_alloc, the window as it was.
    void StartWork(std::int64_t total, BackgroundJob::Work work, BackgroundJob::HandOver handOver);
    void ShowProgress();
    void ShowRecord(zrl::LineList& record, const std::optional<FileIdentity>& identity);
    void ConversionEnded(ConversionRun& run, std::exception_ptr error);
    // The application's error report: shows what error says in a box.
    void Report(std::exception_ptr error);
    // Points the input list at the line where a run stopped.
    void ShowStoppedLine(const std::optional<std::int32_t>& line);
    std::optional<QString> ChosenFile(QFileDialog* dialog);
    // Whether a dropped file may be opened now: no work under way, no
    // dialog or box up.
    bool MayStartCommand() const;
    template <typename Show>
    auto WhileShown(Show show);

    FileKindsByName fileKinds_; // the file dialogs' icons, outliving them
    int dialogsShown_ = 0; // dialogs and message boxes of the window that are up
    std::optional<FileIdentity> openRecord_; // the file the input list was read from
    bool recordOpened_ = false;
    zrl::LineList logLines_;
    zrl::LineList zrlLines_;
    zrl::LineList hqLines_;
    // Declared after the lists they show, so that they go first.
    LineListModel logModel_{logLines_};
    LineListModel zrlModel_{zrlLines_};
    LineListModel hqModel_{hqLines_};
    QTimer progressTimer_;
    QElapsedTimer workClock_; // since the work under way started
    std::int64_t workTotal_ = 0;
    // Declared last, so that it goes first: the work may read the lists.
    BackgroundJob job_;
};

} // namespace zrlwindow
