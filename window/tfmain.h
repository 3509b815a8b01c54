#pragma once
// The main window: open a ZRL 2 record, convert it, see the input, the ZRL 1
// lines and the headquarters pairs, and save the ZRL 1 lines.

#include "conversion/line_list.h"
#include "conversion/record_conversion.h"
#include "file_kinds_by_name.h"
#include "line_list_model.h"
#include "save_target.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <string>

class QFileDialog;
class QLabel;
class QListView;
class QPushButton;
class QTextEdit;

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    enum class MessageKind { Plain, Error };

    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    // Open, Convert and Save: each asks what it needs, then does the work.
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Opens the file as Open does once it is chosen, errors reported. File
    // names are the bytes the system knows the file by.
    void OpenFile(const std::string& fileName);

    // The work of the commands, without the dialogs.
    void OpenRecord(const std::string& fileName);
    void ConvertRecord();
    // Refuses, with SaveRefused, a target the lines must not go to.
    void SaveRecord(const std::string& fileName);

    QLabel* Label1;
    QLabel* Label2;
    QListView* log;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QListView* zrl;
    QListView* hq;
    QTextEdit* Memo1;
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

private:
    void BuildComponents();
    void SetCommandsEnabled(bool enabled);
    // Runs work; then afterWork, whatever work came to; then reports what
    // failed.
    void ReportErrors(const std::function<void()>& work, const std::function<void()>& afterWork = {});
    void ShowStoppedLine();
    std::optional<QString> ChosenFile(QFileDialog* dialog);
    template <typename Show>
    auto WhileShown(Show show);

    FileKindsByName fileKinds_; // the file dialogs' icons, outliving them
    int dialogsShown_ = 0; // dialogs and message boxes of the window that are up
    std::optional<FileIdentity> openRecord_; // the file the input list was read from
    zrl::LineList logLines_;
    zrl::LineList zrlLines_;
    zrl::LineList hqLines_;
    zrl::RecordConversion conversion_{logLines_, zrlLines_, hqLines_};
    // Declared after the lists they show, so that they go first.
    LineListModel logModel_{logLines_};
    LineListModel zrlModel_{zrlLines_};
    LineListModel hqModel_{hqLines_};
};
