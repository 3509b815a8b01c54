#include "tfmain.h"

#include "anchored_layout.h"
#include "conversion/errors.h"
#include "conversion/file_facts.h"
#include "conversion/line_source.h"
#include "conversion/record_conversion.h"
#include "conversion/result_file.h"
#include "file_dialogs.h"
#include "line_list_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QUrl>


#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

namespace zrlwindow {

namespace {

// Message boxes are never narrower than this, so that their caption shows.
constexpr int kMessageMinimumWidth = 220;

// The window's client area at its smallest, which is its size at start.
constexpr QSize kSmallest(599, 377);

// How long work goes on before the window shows how far it has got, and how
// often it looks, in milliseconds.
constexpr int kProgressDelay = 500;
constexpr int kProgressInterval = 100;

const char* const kStatusText = "Verze výstupního souboru:";
const char* const kConvertingText = "Konvertuji do...";

// Thirteen lines, several of them ending with a space.
const char* const kAboutLines[] = {
    "ZRLConv",
    "verze 0.1 alpha",
    "",
    "ZRLConv je konvertor ",
    "záznamů ZRL 2 (XML) ",
    "do původních ZRL 1. ",
    "Konvertor do ZRL+ ",
    "(formát ZRL 1, ale ",
    "budou v něm přidány ",
    "nové akce) se ",
    "připravuje. S ním bude ",
    "vydána i nová verze ",
    "Zorlak.",
};

QFont TahomaFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif); // where Tahoma is not installed
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The one local file being dragged, if that is what is dragged.
std::optional<QString> DraggedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    return urls.constFirst().toLocalFile();
}

std::string FileNameBytes(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

} // namespace

TFMain::TFMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("ZRLConv - Export ZRL 2 do ZRL 1"));
    setFont(TahomaFont(11, false));
    setCentralWidget(new QWidget(this));
    setGeometry(192, 110, kSmallest.width(), kSmallest.height());
    setAcceptDrops(true);
    BuildComponents();

    connect(Button1, &QPushButton::clicked, this, &TFMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFMain::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFMain::Button3Click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &TFMain::StopWork);
    progressTimer_.setInterval(kProgressInterval);
    connect(&progressTimer_, &QTimer::timeout, this, &TFMain::ShowProgress);
}

// The file dialogs go before the icons they show. The work under way ends
// before the lists it reads, job_ being the last member.
TFMain::~TFMain()
{
    delete dlgOpen;
    delete dlgSave;
}

// Each component stands at its place while the window has its smallest size;
// a larger window gives its extra width to the input and output lists, and
// its extra height to them in halves and to the headquarters list.
void TFMain::BuildComponents()
{
    using Share = AnchoredLayout::Share;
    QWidget* components = centralWidget();
    auto* layout = new AnchoredLayout(components, kSmallest);

    Label1 = new QLabel(QString::fromUtf8(kStatusText), components);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label1->setFont(TahomaFont(13, true));
    // Right-aligned against "ZRL 1": a font wider than Tahoma grows it leftwards.
    const int label1Width = std::max(176, Label1->fontMetrics().horizontalAdvance(Label1->text()) + 2);
    const AnchoredLayout::Edges alongTheRight{.left = Share::Whole, .right = Share::Whole};
    layout->Add(Label1, {360 + 176 - label1Width, 12, label1Width, 16}, alongTheRight);

    Label2 = new QLabel(QStringLiteral("ZRL 1"), components);
    Label2->setFont(TahomaFont(16, true));
    layout->Add(Label2, {544, 10, 50, 19}, alongTheRight);

    const auto makeList = [components](LineListModel& model, const char* name) {
        auto* view = new LineListView(LineListModel::kRowHeight, components);
        view->setModel(&model);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setAccessibleName(QString::fromUtf8(name)); // what a screen reader calls it
        return view;
    };
    log = makeList(logModel_, "Záznam ZRL 2");
    layout->Add(log, {136, 40, 457, 161}, {.right = Share::Whole, .bottom = Share::Half});

    const auto makeButton = [components, layout](const char* text, int left) {
        auto* button = new QPushButton(QString::fromUtf8(text), components);
        button->setAutoDefault(true); // Enter presses the button that has the focus, as Space does
        layout->Add(button, {left, 8, 75, 25}, {});
        return button;
    };
    Button1 = makeButton("&Otevřít", 8);
    Button2 = makeButton("&Konvertovat", 88);
    Button3 = makeButton("&Uložit", 168);
    Button2->setEnabled(false);
    Button3->setEnabled(false);

    // In the free space between the buttons and Label1, growing with the
    // window as that space does.
    ProgressBar1 = new QProgressBar(components);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFormat(QString::fromUtf8("%p\u00a0%"));
    ProgressBar1->setAccessibleName(QString::fromUtf8("Průběh"));
    ProgressBar1->hide();
    const int progressLeft = 168 + 75 + 8;
    layout->Add(ProgressBar1, {progressLeft, 12, Label1->geometry().left() - 8 - progressLeft, 17},
                {.right = Share::Whole});

    zrl = makeList(zrlModel_, "Řádky ZRL 1");
    layout->Add(zrl, {136, 208, 457, 161}, {.top = Share::Half, .right = Share::Whole, .bottom = Share::Whole});
    hq = makeList(hqModel_, "Velitelství");
    layout->Add(hq, {8, 40, 121, 121}, {.bottom = Share::Whole});

    Memo1 = new QTextEdit(components);
    Memo1->setAccessibleName(QStringLiteral("O programu"));
    layout->Add(Memo1, {8, 168, 121, 201}, {.top = Share::Whole, .bottom = Share::Whole});
    QStringList about;
    for (const char* line : kAboutLines)
        about << QString::fromUtf8(line);
    Memo1->setPlainText(about.join(QLatin1Char('\n')));
    Memo1->selectAll();
    Memo1->setAlignment(Qt::AlignHCenter);
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setReadOnly(true);
    // Each about line fits the memo's width in Tahoma, all thirteen its height.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette buttonFace = Memo1->palette();
    buttonFace.setColor(QPalette::Base, palette().color(QPalette::Button));
    Memo1->setPalette(buttonFace);

    setTabOrder(log, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, zrl);
    setTabOrder(zrl, hq);
    setTabOrder(hq, Memo1);

    dlgOpen = new QFileDialog(this);
    dlgOpen->setNameFilters({QStringLiteral("ZRL 2 Logy (*.zrl2)"), QStringLiteral("XML soubory (*.xml)")});
    dlgOpen->setFileMode(QFileDialog::ExistingFile);
    dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);

    dlgSave = new QFileDialog(this);
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    dlgSave->setOption(QFileDialog::DontConfirmOverwrite, false);
    dlgSave->setDefaultSuffix(QString());

    SetUpFileDialog(*dlgOpen, fileKinds_);
    SetUpFileDialog(*dlgSave, fileKinds_);
}

// While a dialog or a message box of the window is up, the commands wait:
// an access key pressed just before it appeared reaches its button only
// then, and is let go instead of opening a second dialog or converting under
// the first.
template <typename Show>
auto TFMain::WhileShown(Show show)
{
    struct Shown {
        int& count;
        explicit Shown(int& shown) : count(shown) { ++count; }
        ~Shown() { --count; }
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;
    } shown(dialogsShown_);
    return show();
}

void TFMain::Button1Click()
{
    if (dialogsShown_ > 0)
        return;
    if (const std::optional<QString> fileName = WhileShown([this] { return AskOpenFileName(); }))
        OpenFile(FileNameBytes(*fileName));
}

void TFMain::Button2Click()
{
    if (dialogsShown_ > 0)
        return;
    ConvertRecord();
}

void TFMain::Button3Click()
{
    if (dialogsShown_ > 0)
        return;
    if (const std::optional<QString> fileName = WhileShown([this] { return AskSaveFileName(); }))
        SaveRecord(FileNameBytes(*fileName));
}

// The record is read into a list of its own; the window shows the record
// open before until the new one is read whole.
void TFMain::OpenFile(const std::string& fileName)
{
    if (Busy())
        return;
    try {
        // Only a file's bytes make a record here: a FIFO would hold the
        // reading, out of reach of Escape, until something writes to it; a
        // device may never end.
        const std::optional<zrl::FileFacts> facts = zrl::FactsOf(fileName);
        const bool known = facts.has_value();
        if (known && facts->kind != zrl::FileFacts::Kind::Regular && facts->kind != zrl::FileFacts::Kind::Folder)
            throw zrl::EFOpenError(fileName, EINVAL);
        const std::optional<FileIdentity> identity = known ? std::optional(facts->identity) : std::nullopt;
        auto record = std::make_shared<zrl::LineList>();
        StartWork(
            known ? static_cast<std::int64_t>(facts->size) : 0,
            [record, fileName](zrl::Progress& progress) { record->ReadFromFile(fileName, &progress); },
            [this, record, identity](std::exception_ptr error) {
                if (!error)
                    ShowRecord(*record, identity);
                SetCommandsEnabled(true);
                Report(error);
            });
    } catch (...) {
        Report(std::current_exception());
    }
}

void TFMain::ShowRecord(zrl::LineList& record, const std::optional<FileIdentity>& identity)
{
    logLines_.TakeOver(record);
    openRecord_ = identity;
    recordOpened_ = true;
    // A new record starts at its top, and the results of the one before do
    // not stand for it: saving now saves nothing of that one.
    log->setCurrentIndex({});
    log->scrollToTop();
    zrlLines_.Clear();
    hqLines_.Clear();
}

// What a conversion makes, in lists of its own until it is handed over.
struct TFMain::ConversionRun {
    zrl::LineList output;
    zrl::LineList pairs;
    bool converted = false;
    std::optional<std::int32_t> stoppedAt;
};

// The input list is only read, while the window may show it; the lines go
// into lists of the run's own.
void TFMain::ConvertRecord()
{
    if (Busy())
        return;
    try {
        // Converting the same record twice gives the same output.
        zrlLines_.Clear();
        hqLines_.Clear();
        auto run = std::make_shared<ConversionRun>();
        StartWork(
            logLines_.Count(),
            [&input = std::as_const(logLines_), run](zrl::Progress& progress) {
                zrl::LineListSource source(input, &progress);
                zrl::RecordConversion conversion(source, run->output, run->pairs);
                try {
                    run->converted = conversion.ConvertRecord();
                } catch (...) {
                    run->stoppedAt = conversion.StoppedAt();
                    throw;
                }
                run->stoppedAt = conversion.StoppedAt();
            },
            [this, run](std::exception_ptr error) { ConversionEnded(*run, error); });
        Label1->setText(QString::fromUtf8(kConvertingText));
    } catch (...) {
        Report(std::current_exception());
    }
}

// The lists show the result whatever the run ends with, the input without
// leading spaces as it was converted; then "Chyba konverze" is shown, the
// buttons come back and the input list points at the line where the run
// stopped; an error is reported after that. A stopped run leaves the output
// lists empty and nothing to report.
void TFMain::ConversionEnded(ConversionRun& run, std::exception_ptr error)
{
    bool stopped = false;
    bool outOfMemory = false;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const zrl::Stopped&) {
        stopped = true;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
    }
    if (!stopped) {
        zrl::CleanLeadingSpaces(logLines_);
        if (outOfMemory) {
            // What the run made is let go, so that the window has the memory
            // to show the lists again and say what happened.
            run.output.Clear();
            run.pairs.Clear();
        } else {
            zrlLines_.TakeOver(run.output);
            hqLines_.TakeOver(run.pairs);
        }
    }
    if (!error && !run.converted)
        WhileShown([this] {
            ShowMessage(MessageKind::Plain, QApplication::applicationName(), QStringLiteral("Chyba konverze"));
        });
    Label1->setText(QString::fromUtf8(kStatusText));
    SetCommandsEnabled(true);
    if (!stopped)
        ShowStoppedLine(run.stoppedAt);
    Report(error);
}

// The lines are written into a file beside the target, which takes the
// target's place only in the hand-over: a save stopped or abandoned before
// leaves the old file as it was and no file of its own.
void TFMain::SaveRecord(const std::string& fileName)
{
    if (Busy())
        return;
    try {
        CheckSaveTarget(fileName, openRecord_);
        auto save = std::make_shared<std::unique_ptr<zrl::ResultFile>>();
        StartWork(
            zrlLines_.Count(),
            [&lines = std::as_const(zrlLines_), save, fileName](zrl::Progress& progress) {
                auto file = std::make_unique<zrl::ResultFile>(fileName);
                lines.WriteTo(*file, &progress);
                *save = std::move(file);
            },
            [this, save](std::exception_ptr error) {
                if (!error) {
                    try {
                        (*save)->Commit();
                    } catch (...) {
                        error = std::current_exception();
                    }
                }
                save->reset();
                SetCommandsEnabled(true);
                Report(error);
            });
    } catch (...) {
        Report(std::current_exception());
    }
}

void TFMain::StopWork()
{
    job_.Stop();
}

// What may fail for want of memory comes before the window changes.
void TFMain::StartWork(std::int64_t total, BackgroundJob::Work work, BackgroundJob::HandOver handOver)
{
    BackgroundJob::HandOver ended = [this, handOver = std::move(handOver)](std::exception_ptr error) {
        progressTimer_.stop();
        ProgressBar1->hide();
        unsetCursor();
        handOver(error);
    };
    SetCommandsEnabled(false);
    setCursor(Qt::BusyCursor);
    workTotal_ = total;
    workClock_.start();
    progressTimer_.start();
    job_.Start(std::move(work), std::move(ended));
}

void TFMain::ShowProgress()
{
    if (workClock_.elapsed() < kProgressDelay)
        return;
    const std::int64_t done = std::min(job_.Done(), workTotal_);
    ProgressBar1->setValue(workTotal_ > 0 ? static_cast<int>(done * 100 / workTotal_) : 0);
    ProgressBar1->show();
}

void TFMain::SetCommandsEnabled(bool enabled)
{
    Button1->setEnabled(enabled);
    Button2->setEnabled(enabled && recordOpened_);
    Button3->setEnabled(enabled && recordOpened_);
}

// Every failure that ends a command comes here, and the program goes on. A
// stop the user asked for is no failure.
void TFMain::Report(std::exception_ptr error)
{
    if (!error)
        return;
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const zrl::Stopped&) {
        return;
    } catch (const std::exception& failure) {
        message = zrl::DescribeFailure(failure);
    }
    WhileShown([&] { ShowMessage(MessageKind::Error, QApplication::applicationName(), QString::fromUtf8(message)); });
}

void TFMain::ShowStoppedLine(const std::optional<std::int32_t>& line)
{
    if (!line || *line >= log->model()->rowCount())
        return;
    const QModelIndex index = log->model()->index(*line, 0);
    log->setCurrentIndex(index);
    log->scrollTo(index);
}

// The file the user picked in dialog, none when it was cancelled.
std::optional<QString> TFMain::ChosenFile(QFileDialog* dialog)
{
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The dialog's completion list stays up when Enter closes the dialog, and
    // while up it takes every key and click: it goes, and the window takes
    // the keyboard back, so that the next access key works at once.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
    activateWindow();
    if (!accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> TFMain::AskOpenFileName()
{
    return ChosenFile(dlgOpen);
}

std::optional<QString> TFMain::AskSaveFileName()
{
    return ChosenFile(dlgSave);
}

void TFMain::ShowMessage(MessageKind kind, const QString& caption, const QString& text)
{
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, this);
    // Wide enough for its caption, which a box as short as "Chyba konverze"
    // would cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kMessageMinimumWidth, 0), grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

bool TFMain::MayStartCommand() const
{
    return Button1->isEnabled() && dialogsShown_ == 0;
}

void TFMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (MayStartCommand() && DraggedFile(event->mimeData()))
        event->acceptProposedAction();
}

// The window closes at once: the work under way is abandoned, and what it
// made so far let go.
void TFMain::closeEvent(QCloseEvent* event)
{
    if (Busy()) {
        job_.Abandon();
        progressTimer_.stop();
        ProgressBar1->hide();
        unsetCursor();
        Label1->setText(QString::fromUtf8(kStatusText));
        SetCommandsEnabled(true);
    }
    QMainWindow::closeEvent(event);
}

// The file is opened once the drop has ended, so that an error box does not
// hold the program that dragged it; as with Otevřít, not while other work is
// under way.
void TFMain::dropEvent(QDropEvent* event)
{
    const std::optional<QString> fileName = DraggedFile(event->mimeData());
    if (!MayStartCommand() || !fileName)
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this,
        [this, name = FileNameBytes(*fileName)] {
            if (MayStartCommand())
                OpenFile(name);
        },
        Qt::QueuedConnection);
}

} // namespace zrlwindow
