#include "tfmain.h"

#include "anchored_layout.h"
#include "conversion/errors.h"
#include "file_dialogs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

// Message boxes are never narrower than this, so that their caption shows.
constexpr int kMessageMinimumWidth = 220;

// The window's client area at its smallest, which is its size at start.
constexpr QSize kSmallest(599, 377);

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

// The wait cursor while the work of a command holds the window.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A list view of record lines. Typing in it does not search its rows: lines
// begin alike ("<" or a date), and searching a large record's millions of
// rows would hold the window for seconds a key.
class LineListView : public QListView {
public:
    using QListView::QListView;
    void keyboardSearch(const QString&) override {}
};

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
}

// The file dialogs go before the icons they show.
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
        auto* view = new LineListView(components);
        view->setUniformItemSizes(true);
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

// The input list points at the line where the run stopped before a message
// says why.
void TFMain::Button2Click()
{
    if (dialogsShown_ > 0)
        return;
    ReportErrors([&] { ConvertRecord(); }, [&] { ShowStoppedLine(); });
}

void TFMain::Button3Click()
{
    if (dialogsShown_ > 0)
        return;
    if (const std::optional<QString> fileName = WhileShown([this] { return AskSaveFileName(); }))
        ReportErrors([&] { SaveRecord(FileNameBytes(*fileName)); });
}

void TFMain::OpenFile(const std::string& fileName)
{
    ReportErrors([&] { OpenRecord(fileName); });
}

void TFMain::OpenRecord(const std::string& fileName)
{
    // Only a file's bytes make a record here: a FIFO would hold the window
    // until something writes to it, a device may never end.
    struct stat status {};
    const bool known = stat(fileName.c_str(), &status) == 0;
    if (known && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        throw zrl::EFOpenError(fileName, EINVAL);
    {
        const BusyCursor busy;
        logLines_.ReadFromFile(fileName);
    }
    openRecord_ = known ? std::optional(FileIdentity{status.st_dev, status.st_ino}) : std::nullopt;
    // A new record starts at its top, and the results of the one before do
    // not stand for it: saving now saves nothing of that one.
    log->setCurrentIndex({});
    log->scrollToTop();
    zrlLines_.Clear();
    hqLines_.Clear();
    Button2->setEnabled(true);
    Button3->setEnabled(true);
}

// The buttons come back and the lists show the result whatever the run ends
// with; an error is reported after that.
void TFMain::ConvertRecord()
{
    SetCommandsEnabled(false);
    Label1->setText(QString::fromUtf8(kConvertingText));
    QApplication::processEvents(); // once, so that the label is painted

    zrlLines_.BeginChanges();
    logLines_.BeginChanges();
    hqLines_.BeginChanges();
    const auto finish = [this] {
        hqLines_.EndChanges();
        logLines_.EndChanges();
        zrlLines_.EndChanges();
        Label1->setText(QString::fromUtf8(kStatusText));
        SetCommandsEnabled(true);
    };
    try {
        // Converting the same record twice gives the same output.
        zrlLines_.Clear();
        hqLines_.Clear();
        bool converted = false;
        {
            const BusyCursor busy;
            converted = conversion_.ConvertRecord();
        }
        if (!converted)
            WhileShown([this] {
                ShowMessage(MessageKind::Plain, QApplication::applicationName(), QStringLiteral("Chyba konverze"));
            });
    } catch (const std::bad_alloc&) {
        // What the run made so far is let go, so that the window has the
        // memory to show the lists again and say what happened.
        zrlLines_.Clear();
        hqLines_.Clear();
        finish();
        throw;
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TFMain::SaveRecord(const std::string& fileName)
{
    CheckSaveTarget(fileName, openRecord_);
    const BusyCursor busy;
    zrlLines_.WriteToFile(fileName);
}

void TFMain::SetCommandsEnabled(bool enabled)
{
    Button1->setEnabled(enabled);
    Button2->setEnabled(enabled);
    Button3->setEnabled(enabled);
}

// The application's error report: every failure that leaves a command ends
// here, and the program goes on.
void TFMain::ReportErrors(const std::function<void()>& work, const std::function<void()>& afterWork)
{
    std::optional<std::string> message;
    try {
        work();
    } catch (const std::exception& error) {
        message = zrl::DescribeFailure(error);
    }
    if (afterWork)
        afterWork();
    if (message)
        WhileShown([&] {
            ShowMessage(MessageKind::Error, QApplication::applicationName(), QString::fromUtf8(*message));
        });
}

// After a failed run the input list points at the line where it stopped.
void TFMain::ShowStoppedLine()
{
    const std::optional<std::int32_t> line = conversion_.StoppedAt();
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

void TFMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (Button1->isEnabled() && dialogsShown_ == 0 && DraggedFile(event->mimeData()))
        event->acceptProposedAction();
}

// The file is opened once the drop has ended, so that an error box does not
// hold the program that dragged it; as with Otevřít, not while converting.
void TFMain::dropEvent(QDropEvent* event)
{
    const std::optional<QString> fileName = DraggedFile(event->mimeData());
    if (!Button1->isEnabled() || dialogsShown_ > 0 || !fileName)
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this,
        [this, name = FileNameBytes(*fileName)] {
            if (Button1->isEnabled() && dialogsShown_ == 0)
                OpenFile(name);
        },
        Qt::QueuedConnection);
}
