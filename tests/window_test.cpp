// The main window driven through its real buttons on the offscreen platform.
// File dialogs are answered and message boxes captured through the window's
// seam, so no test waits on a modal dialog.

#include "application_setup.h"
#include "file_kinds_by_name.h"
#include "line_list_model.h"
#include "records.h"
#include "temporary_folder.h"
#include "tfmain.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Failures show the texts, not their UTF-16 units.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace zrlwindow;
using zrltest::Contents;

namespace {

const QString kStatus = QString::fromUtf8("Verze výstupního souboru:");
using zrltest::kDeclaration;
const std::string kWorld = zrltest::World();

struct Message {
    TFMain::MessageKind kind;
    QString caption;
    QString text;
};

class TestedWindow : public TFMain {
public:
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<Message> messages;
    // What the buttons and Label1 showed while the conversion ran.
    std::vector<QString> labelWhileConverting;
    // Done while a message box would be up, as a person resizing the window.
    std::function<void()> whileMessageShown;
    // Done while a file dialog would be up.
    std::function<void()> whileAsked;

protected:
    std::optional<QString> AskOpenFileName() override { return Asked(openAnswers); }
    std::optional<QString> AskSaveFileName() override { return Asked(saveAnswers); }
    void ShowMessage(MessageKind kind, const QString& caption, const QString& text) override
    {
        labelWhileConverting.push_back(Label1->text());
        messages.push_back({kind, caption, text});
        if (whileMessageShown)
            whileMessageShown();
    }

private:
    std::optional<QString> Asked(std::deque<std::optional<QString>>& answers)
    {
        if (whileAsked)
            whileAsked();
        return Next(answers);
    }

    static std::optional<QString> Next(std::deque<std::optional<QString>>& answers)
    {
        if (answers.empty()) {
            ADD_FAILURE() << "a dialog was shown that the test did not expect";
            return std::nullopt;
        }
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class Window : public zrltest::TemporaryFolder {
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        window_.show();
    }

    QString PutFile(const std::string& name, const std::string& bytes)
    {
        return QString::fromStdString(Put(name, bytes));
    }
    QString FilePath(const std::string& name) const { return QString::fromStdString(Path(name)); }

    // Clicks button and waits until the work it started has ended.
    void Click(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        AwaitIdle();
    }

    // Waits until the work under way has been handed over. The bound is a
    // net for a window that never ends its work, not a time it must keep.
    void AwaitIdle()
    {
        if (!QTest::qWaitFor([this] { return !window_.Busy(); }, 120000))
            ADD_FAILURE() << "the work never ended";
    }

    void Open(const QString& fileName)
    {
        window_.openAnswers.push_back(fileName);
        Click(window_.Button1);
    }

    static QStringList Rows(QListView* view)
    {
        QStringList rows;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            rows << view->model()->index(row, 0).data().toString();
        return rows;
    }

    // Does work with only this many megabytes of address space beyond what
    // the process has now. The window is hidden meanwhile: Qt paints large
    // areas on threads it starts as it needs them and waits for them without
    // end when the system refuses one, as it does once the work has taken
    // the address space left (seen on a loaded machine).
    void WithAddressSpaceToSpare(rlim_t megabytes, const std::function<void()>& work)
    {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit saved {};
        getrlimit(RLIMIT_AS, &saved);
        const rlimit limited{static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (megabytes << 20),
                             saved.rlim_max};
        window_.hide();
        setrlimit(RLIMIT_AS, &limited);
        work();
        setrlimit(RLIMIT_AS, &saved);
        window_.show();
    }

    // Does work with files limited to bytes, as on a disk that fills up.
    static void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& work)
    {
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit limited{bytes, saved.rlim_max};
        const auto previous = std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails instead
        setrlimit(RLIMIT_FSIZE, &limited);
        work();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

    // The rows of the dialog's detailed view once it lists count files, each
    // as its cells joined by "|".
    static QStringList DetailsShown(const QFileDialog& dialog, int count)
    {
        const auto* files = dialog.findChild<QTreeView*>("treeView");
        if (!files || !files->isVisible()) {
            ADD_FAILURE() << "no detailed view";
            return {};
        }
        QAbstractItemModel* model = files->model();
        const auto listed = [&] { return model->rowCount(files->rootIndex()) == count; };
        // Qt lists a folder on a thread of its own.
        if (!QTest::qWaitFor(listed, 10000))
            ADD_FAILURE() << model->rowCount(files->rootIndex()) << " files listed, not " << count;
        QStringList rows;
        for (int row = 0; row < model->rowCount(files->rootIndex()); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(files->rootIndex()); ++column)
                cells << model->index(row, column, files->rootIndex()).data().toString();
            rows << cells.join('|');
        }
        rows.sort();
        return rows;
    }

    // A generated record of a million events (70 MB) in the folder, each
    // line after the first two behind leading spaces: large enough that the
    // work on it is still under way when a test acts at once after starting
    // it, whatever a test asserts does not depend on that.
    QString PutLargeRecord()
    {
        const std::string path = Path("large.zrl2");
        EXPECT_EQ(std::system((std::string(ZRLCONV_GENERATE_RECORD) + " events 1000000 > '" + path + "'").c_str()), 0);
        return QString::fromStdString(path);
    }

    // Starts the command of button without waiting for its end.
    void Start(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // What the window shows while its work is under way.
    void ExpectWorking(const QString& label)
    {
        EXPECT_TRUE(window_.Busy());
        EXPECT_FALSE(window_.Button1->isEnabled());
        EXPECT_FALSE(window_.Button2->isEnabled());
        EXPECT_FALSE(window_.Button3->isEnabled());
        EXPECT_EQ(window_.Label1->text(), label);
    }

    void ExpectState(bool opened)
    {
        EXPECT_TRUE(window_.Button1->isEnabled());
        EXPECT_EQ(window_.Button2->isEnabled(), opened);
        EXPECT_EQ(window_.Button3->isEnabled(), opened);
        EXPECT_EQ(window_.Label1->text(), kStatus);
    }

    TestedWindow window_;
};

} // namespace

TEST_F(Window, StartState)
{
    EXPECT_EQ(window_.windowTitle(), "ZRLConv - Export ZRL 2 do ZRL 1");
    ExpectState(false);
    EXPECT_EQ(window_.Label2->text(), "ZRL 1");
    EXPECT_EQ(window_.Button1->text(), QString::fromUtf8("&Otevřít"));
    EXPECT_EQ(window_.Button2->text(), "&Konvertovat");
    EXPECT_EQ(window_.Button3->text(), QString::fromUtf8("&Uložit"));
    EXPECT_EQ(window_.log->geometry(), QRect(136, 40, 457, 161));
    EXPECT_EQ(window_.zrl->geometry(), QRect(136, 208, 457, 161));
    EXPECT_EQ(window_.hq->geometry(), QRect(8, 40, 121, 121));
    EXPECT_EQ(window_.Memo1->geometry(), QRect(8, 168, 121, 201));

    const QStringList about = window_.Memo1->toPlainText().split('\n');
    ASSERT_EQ(about.size(), 13);
    EXPECT_EQ(about[3], "ZRLConv je konvertor ");
    EXPECT_EQ(about[10], QString::fromUtf8("připravuje. S ním bude "));
    EXPECT_EQ(about[12], "Zorlak.");
    EXPECT_TRUE(window_.Memo1->isReadOnly());

    // Tab order: log, the three buttons, zrl, hq, Memo1.
    const QWidget* order[] = {window_.log, window_.Button1, window_.Button2, window_.Button3,
                              window_.zrl, window_.hq, window_.Memo1};
    const auto nextTabStop = [](const QWidget* widget) {
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        EXPECT_EQ(nextTabStop(order[k]), order[k + 1]) << k;
}

// The input and output lists take the extra width and share the extra
// height; the headquarters list takes the extra height beside them and the
// about text keeps its size below it. The window is never smaller than at start.
TEST_F(Window, ListsGrowWithTheWindow)
{
    EXPECT_EQ(window_.minimumSize(), QSize(599, 377));
    const struct {
        QSize asked;
        QSize size;
        QRect log, zrl, hq, memo, label2;
    } cases[] = {
        // 101 pixels wider and 123 higher: the input list takes 61 of them, the output list 62.
        {{700, 500}, {700, 500}, {136, 40, 558, 222}, {136, 269, 558, 223}, {8, 40, 121, 244}, {8, 291, 121, 201},
         {645, 10, 50, 19}},
        // Made smaller than at start, everything is back in its place.
        {{300, 200}, {599, 377}, {136, 40, 457, 161}, {136, 208, 457, 161}, {8, 40, 121, 121}, {8, 168, 121, 201},
         {544, 10, 50, 19}},
    };
    for (const auto& c : cases) {
        window_.resize(c.asked);
        EXPECT_EQ(window_.size(), c.size);
        EXPECT_EQ(window_.log->geometry(), c.log) << c.size.width();
        EXPECT_EQ(window_.zrl->geometry(), c.zrl) << c.size.width();
        EXPECT_EQ(window_.hq->geometry(), c.hq) << c.size.width();
        EXPECT_EQ(window_.Memo1->geometry(), c.memo) << c.size.width();
        EXPECT_EQ(window_.Label2->geometry(), c.label2) << c.size.width();
        EXPECT_EQ(window_.Label1->geometry().right(), c.label2.left() - 9) << c.size.width();
        EXPECT_EQ(window_.Button3->geometry(), QRect(168, 8, 75, 25)) << c.size.width();
    }
}

// What a screen reader says of the window and its lists: a window, not a
// pane, and each list by what it shows.
TEST_F(Window, ScreenReaderNamesEachPart)
{
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    } parts[] = {
        {&window_, QAccessible::Window, "ZRLConv - Export ZRL 2 do ZRL 1"},
        {window_.log, QAccessible::List, "Záznam ZRL 2"},
        {window_.zrl, QAccessible::List, "Řádky ZRL 1"},
        {window_.hq, QAccessible::List, "Velitelství"},
        {window_.Memo1, QAccessible::EditableText, "O programu"},
    };
    for (const auto& part : parts) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(part.widget);
        ASSERT_NE(accessible, nullptr) << part.name.toStdString();
        EXPECT_EQ(accessible->role(), part.role) << part.name.toStdString();
        EXPECT_EQ(accessible->text(QAccessible::Name), part.name);
    }
}

TEST_F(Window, OpenConvertAndSaveTheExampleRecord)
{
    const std::string example = ZRLCONV_EXAMPLES;
    Open(QString::fromStdString(example + "/season.zrl2"));
    ExpectState(true);
    EXPECT_EQ(Rows(window_.log).size(), 18);
    EXPECT_EQ(Rows(window_.log)[4], QString::fromUtf8("    <chq><t>1112735000</t><n>Praha</n><p>12</p><q>3</q></chq>"));

    Click(window_.Button2);
    EXPECT_TRUE(window_.messages.empty());
    ExpectState(true);
    EXPECT_EQ(Rows(window_.log)[4], QString::fromUtf8("<chq><t>1112735000</t><n>Praha</n><p>12</p><q>3</q></chq>"));
    EXPECT_EQ(Rows(window_.zrl)[3], QString::fromUtf8("2005-05-04-23-03-22; create_hq; Plzeň; 1; 7;"));
    EXPECT_EQ(Rows(window_.hq), (QStringList{QString::fromUtf8("Děčín=4"), QString::fromUtf8("Plzeň=7")}));

    window_.saveAnswers.push_back(FilePath("saved"));
    Click(window_.Button3);
    EXPECT_EQ(Contents(folder_ + "/saved"), Contents(example + "/season.zrl1"));

    // Converting again gives the same output, not a doubled one.
    Click(window_.Button2);
    window_.saveAnswers.push_back(FilePath("again"));
    Click(window_.Button3);
    EXPECT_EQ(Contents(folder_ + "/again"), Contents(example + "/season.zrl1"));
}

TEST_F(Window, FalseShowsChybaKonverzeAndTheLine)
{
    Open(PutFile("in.zrl2", kDeclaration + "\n  <record>\n<wrld></wrld>\n<events>\n</events>\n"));
    Click(window_.Button2);
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].kind, TFMain::MessageKind::Plain);
    EXPECT_EQ(window_.messages[0].caption, "ZRLConv");
    EXPECT_EQ(window_.messages[0].text, "Chyba konverze");
    EXPECT_EQ(window_.labelWhileConverting[0], "Konvertuji do...");
    ExpectState(true);
    EXPECT_EQ(Rows(window_.log)[1], "<record>") << "the input is shown cleaned";
    EXPECT_EQ(window_.log->currentIndex().row(), 2);
}

TEST_F(Window, ErrorIsReportedAfterTheStateIsRestored)
{
    Open(PutFile("in.zrl2", kDeclaration + "\n<record>\n" + kWorld + "\n<events>\n<buy><t>0</t></buy>\n<ret><t>0</t><a>P</a></ret>\n</events>\n"));
    Click(window_.Button2);
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].kind, TFMain::MessageKind::Error);
    EXPECT_EQ(window_.messages[0].caption, "ZRLConv");
    EXPECT_EQ(window_.messages[0].text, "Range check error.");
    EXPECT_EQ(window_.labelWhileConverting[0], kStatus) << "reported after Label1 and the buttons came back";
    ExpectState(true);
    EXPECT_EQ(window_.log->currentIndex().row(), 4);
    EXPECT_EQ(Rows(window_.zrl).size(), 3) << "lines converted before the error stay";
}

TEST_F(Window, BadRecordsAreReportedAndTheWindowGoesOn)
{
    struct Case {
        const char* what;
        std::string bytes;
        TFMain::MessageKind kind;
        QString text;
        int selectedLine; // -1 when the message names no line
    } cases[] = {
        {"empty file", "", TFMain::MessageKind::Error, "List index out of bounds (0)", -1},
        {"NUL bytes", std::string(512, '\0'), TFMain::MessageKind::Error, "List index out of bounds (0)", -1},
        {"UTF-16 with a byte-order mark", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 10), TFMain::MessageKind::Plain,
         "Chyba konverze", 0},
        {"time beyond the 32-bit limit",
         kDeclaration + "\n<record>\n" + kWorld + "\n<events>\n<buy><t>2147483648</t><a>1</a><b>2</b><c>3</c></buy>\n",
         TFMain::MessageKind::Error, "'2147483648' is not a valid integer value.", 4},
    };
    for (const Case& c : cases) {
        window_.messages.clear();
        window_.log->setCurrentIndex({});
        Open(PutFile("in.zrl2", c.bytes));
        Click(window_.Button2);
        ASSERT_EQ(window_.messages.size(), 1u) << c.what;
        EXPECT_EQ(window_.messages[0].kind, c.kind) << c.what;
        EXPECT_EQ(window_.messages[0].text, c.text) << c.what;
        EXPECT_EQ(window_.log->currentIndex().row(), c.selectedLine) << c.what;
        ExpectState(true);
    }
}

TEST_F(Window, SaveBeforeConvertWritesAnEmptyFile)
{
    Open(PutFile("in.zrl2", "anything\n"));
    window_.saveAnswers.push_back(FilePath("empty"));
    Click(window_.Button3);
    EXPECT_EQ(Contents(folder_ + "/empty"), "");
    EXPECT_TRUE(window_.messages.empty());
}

TEST_F(Window, CancellingADialogChangesNothing)
{
    window_.openAnswers.push_back(std::nullopt);
    Click(window_.Button1);
    ExpectState(false);
    EXPECT_EQ(window_.log->model()->rowCount(), 0);

    Open(PutFile("in.zrl2", "line\n"));
    window_.saveAnswers.push_back(std::nullopt);
    Click(window_.Button3);
    ExpectState(true);
    EXPECT_TRUE(window_.messages.empty());
}

TEST_F(Window, AccessKeysBelongToTheButtons)
{
    EXPECT_EQ(window_.Button1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
    EXPECT_EQ(window_.Button2->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));
    EXPECT_EQ(window_.Button3->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U));
}

TEST_F(Window, FileDialogsAskAsTheCommandsNeed)
{
    EXPECT_EQ(window_.dlgOpen->nameFilters(),
              (QStringList{"ZRL 2 Logy (*.zrl2)", "XML soubory (*.xml)"}));
    EXPECT_EQ(window_.dlgOpen->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(window_.dlgSave->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(window_.dlgSave->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(window_.dlgSave->defaultSuffix(), "");
}

TEST(FileKindsByName, ToldWithoutReadingTheFile)
{
    // /proc/kmsg gives its reader nothing until the system logs something:
    // a dialog that read it to tell its kind would wait on it for good.
    const QFileInfo waitsForever("/proc/kmsg");
    if (!waitsForever.isReadable())
        GTEST_SKIP() << "/proc/kmsg cannot be read here";
    auto told = std::make_shared<std::promise<QString>>();
    std::thread([told, waitsForever] { told->set_value(FileKindsByName().type(waitsForever)); }).detach();
    EXPECT_EQ(told->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    const QFileInfo record(ZRLCONV_EXAMPLES "/season.zrl2");
    EXPECT_FALSE(FileKindsByName().type(record).isEmpty());
    EXPECT_FALSE(FileKindsByName().icon(record).isNull());
    EXPECT_FALSE(FileKindsByName().icon(QFileInfo(ZRLCONV_EXAMPLES)).isNull());
}

TEST_F(Window, CommandsWaitWhileADialogIsUp)
{
    // Alt+O and at once Alt+U or Alt+K: the later keys reach their buttons
    // while the open dialog is up, and are let go.
    window_.whileAsked = [this] {
        Click(window_.Button3);
        Click(window_.Button2);
        Click(window_.Button1);
    };
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    window_.whileAsked = nullptr;
    EXPECT_TRUE(window_.saveAnswers.empty());
    EXPECT_TRUE(window_.messages.empty());
    EXPECT_TRUE(Rows(window_.zrl).isEmpty()) << "nothing was converted under the dialog";

    // So under a message box.
    window_.whileMessageShown = [this] { Click(window_.Button2); };
    Open(FilePath("missing.zrl2"));
    window_.whileMessageShown = nullptr;
    EXPECT_EQ(window_.messages.size(), 1u);
    EXPECT_TRUE(Rows(window_.zrl).isEmpty());
    ExpectState(true);
}

TEST_F(Window, FilesThatCannotBeOpenedOrSavedAreReported)
{
    Open(FilePath("missing.zrl2"));
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].kind, TFMain::MessageKind::Error);
    EXPECT_EQ(window_.messages[0].text, "Cannot open file " + FilePath("missing.zrl2") + ".");
    ExpectState(false);

    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    Click(window_.Button2);
    mkdir((folder_ + "/folder").c_str(), 0755);
    for (const QString& target : {FilePath("nowhere/out"), FilePath("folder")}) {
        window_.saveAnswers.push_back(target);
        Click(window_.Button3);
        EXPECT_EQ(window_.messages.back().text, "Cannot create file " + target + ".");
    }
    // A disk that fills up: the file may grow by 100 bytes, the lines take 532.
    window_.saveAnswers.push_back(FilePath("full"));
    WithFileSizeLimit(100, [&] { Click(window_.Button3); });
    EXPECT_EQ(window_.messages.back().text, "Cannot write file " + FilePath("full") + ".");
    window_.saveAnswers.push_back(FilePath("saved"));
    Click(window_.Button3);
    EXPECT_EQ(window_.messages.back().text, "Cannot write file " + FilePath("full") + ".") << "the save to saved went through";
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "saved"}));
    EXPECT_EQ(window_.messages.size(), 4u);
    ExpectState(true);
}

// A save puts a new file in place of the old one, and writing into a pipe or
// a device waits for its reader: those targets are refused, and say why.
TEST_F(Window, SaveRefusesWhatItWouldLoseOrWaitOn)
{
    const std::string record = Contents(ZRLCONV_EXAMPLES "/season.zrl2");
    const std::string converted = Contents(ZRLCONV_EXAMPLES "/season.zrl1");
    const std::string notes = "<?xml version=\"1.0\"?>\n<notes/>\n";
    Open(PutFile("open.zrl2", record));
    Click(window_.Button2);
    ASSERT_TRUE(window_.messages.empty());

    // A reader waits at the pipe, so that a save into it would go through
    // instead of holding the test.
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    const int reader = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    Path("socket").copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(link(Path("open.zrl2").c_str(), Path("hard link").c_str()), 0);
    ASSERT_EQ(symlink("open.zrl2", Path("symbolic link").c_str()), 0);
    Put("other.zrl2", record);
    Put("notes.xml", notes);
    Put("converted before.zrl1", "2005-05-04-23-03-22; old;\r\n");
    const struct {
        std::string target;
        std::string message;               // empty when the lines are saved
        std::optional<std::string> before; // what a file holds before and, when refused, after
    } cases[] = {
        {Path("pipe"), "Do " + Path("pipe") + " neuložím: je to pojmenovaná roura, ne soubor.", {}},
        {Path("socket"), "Do " + Path("socket") + " neuložím: je to soket, ne soubor.", {}},
        {"/dev/null", "Do /dev/null neuložím: je to zařízení, ne soubor.", {}},
        {Path("open.zrl2"), "Soubor " + Path("open.zrl2") + " nepřepíšu: je to otevřený záznam.", record},
        {Path("hard link"), "Soubor " + Path("hard link") + " nepřepíšu: je to otevřený záznam.", record},
        {Path("symbolic link"), "Soubor " + Path("symbolic link") + " nepřepíšu: je to otevřený záznam.", record},
        {Path("other.zrl2"), "Soubor " + Path("other.zrl2") + " nepřepíšu: je to záznam ZRL 2.", record},
        {Path("notes.xml"), "Soubor " + Path("notes.xml") + " nepřepíšu: obsahuje XML, ne řádky ZRL 1.", notes},
        {Path("converted before.zrl1"), "", "2005-05-04-23-03-22; old;\r\n"},
        {Path("new.zrl1"), "", {}},
    };
    for (const auto& c : cases) {
        window_.messages.clear();
        window_.saveAnswers.push_back(QString::fromStdString(c.target));
        Click(window_.Button3);
        if (c.message.empty()) {
            EXPECT_TRUE(window_.messages.empty()) << c.target;
            EXPECT_EQ(Contents(c.target), converted) << c.target;
            continue;
        }
        ASSERT_EQ(window_.messages.size(), 1u) << c.target;
        EXPECT_EQ(window_.messages[0].kind, TFMain::MessageKind::Error) << c.target;
        EXPECT_EQ(window_.messages[0].caption, "ZRLConv") << c.target;
        EXPECT_EQ(window_.messages[0].text, QString::fromStdString(c.message));
        if (c.before) {
            EXPECT_EQ(Contents(c.target), *c.before) << c.target;
        }
    }
    char written = 0;
    EXPECT_LT(read(reader, &written, 1), 1) << "nothing went into the pipe";
    close(reader);
    close(listening);
    EXPECT_EQ(Names(), (std::vector<std::string>{"converted before.zrl1", "hard link", "new.zrl1", "notes.xml",
                                                 "open.zrl2", "other.zrl2", "pipe", "socket", "symbolic link"}))
        << "no temporary file left behind";
    ExpectState(true);
}

TEST_F(Window, RecordTooLargeForMemoryIsReported)
{
    // A sparse file of 256 MB, opened with only 128 MB of address space to spare.
    const QString big = PutFile("big.zrl2", "");
    ASSERT_EQ(truncate((folder_ + "/big.zrl2").c_str(), 256 << 20), 0);
    WithAddressSpaceToSpare(128, [&] { Open(big); });

    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].kind, TFMain::MessageKind::Error);
    EXPECT_EQ(window_.messages[0].caption, "ZRLConv");
    EXPECT_EQ(window_.messages[0].text, "Out of memory.");
    ExpectState(false);
}

TEST_F(Window, ListModelsFollowTheirLists)
{
    for (QListView* view : {window_.log, window_.zrl, window_.hq})
        new QAbstractItemModelTester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal, view);
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    Click(window_.Button2);
    Click(window_.Button2);
    EXPECT_EQ(window_.zrl->model()->index(0, 0).data(Qt::SizeHintRole).toSize().height(), 13);
    Open(PutFile("in.zrl2", "not a record\n"));
    Click(window_.Button2);
}

TEST_F(Window, ListsRepaintWhileChybaKonverzeIsShown)
{
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    Click(window_.Button2);
    ASSERT_EQ(Rows(window_.zrl).size(), 12);

    std::vector<QStringList> shown;
    window_.whileMessageShown = [&] {
        for (const QSize size : {QSize(700, 500), QSize(599, 377)}) {
            window_.resize(size);
            for (QListView* view : {window_.log, window_.zrl, window_.hq}) {
                view->repaint();
                shown.push_back(Rows(view));
            }
        }
    };
    Open(PutFile("in.zrl2", "  not\na\nrecord\n"));
    Click(window_.Button2);
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].text, "Chyba konverze");
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], (QStringList{"not", "a", "record"}));
    EXPECT_EQ(shown[1], QStringList()) << "the last record's lines went when this one was opened";
    EXPECT_EQ(shown[2], QStringList());
    EXPECT_EQ(shown[3], shown[0]);
    ExpectState(true);
}

TEST(LineListModel, RowsTheListNoLongerHasAreBlankUntilItsBatchCloses)
{
    zrl::LineList lines;
    lines.Append("one");
    lines.Append("two");
    LineListModel model(lines);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    lines.BeginChanges();
    lines.Clear();
    lines.Append("new");
    EXPECT_EQ(model.rowCount(), 2) << "views hear of the changes when the batch closes";
    EXPECT_EQ(model.index(0, 0).data().toString(), "new");
    EXPECT_EQ(model.index(1, 0).data().toString(), "");
    lines.EndChanges();
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(Window, OpeningARecordStartsAfresh)
{
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    Click(window_.Button2);
    window_.log->setCurrentIndex(window_.log->model()->index(12, 0));

    Open(PutFile("other.zrl2", "first\nsecond\n"));
    EXPECT_EQ(Rows(window_.log), (QStringList{"first", "second"}));
    EXPECT_FALSE(window_.log->currentIndex().isValid()) << "no line of the last record stays selected";
    EXPECT_TRUE(Rows(window_.zrl).isEmpty()) << "the last record's lines are not this one's";
    EXPECT_TRUE(Rows(window_.hq).isEmpty());
    window_.saveAnswers.push_back(FilePath("saved"));
    Click(window_.Button3);
    EXPECT_EQ(Contents(folder_ + "/saved"), "");
}

TEST_F(Window, EnterPressesTheButtonThatHasTheFocus)
{
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    window_.Button2->setFocus();
    QTest::keyClick(window_.Button2, Qt::Key_Return);
    AwaitIdle();
    EXPECT_EQ(Rows(window_.zrl).size(), 12);
    EXPECT_TRUE(window_.messages.empty());
}

TEST_F(Window, OnlyFilesAreOpened)
{
    const std::string fifo = Path("fifo.zrl2");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/zero")}) {
        window_.messages.clear();
        Open(QString::fromStdString(name));
        ASSERT_EQ(window_.messages.size(), 1u) << name;
        EXPECT_EQ(window_.messages[0].text, "Cannot open file " + QString::fromStdString(name) + ".");
        ExpectState(false);
    }
}

TEST_F(Window, ConversionOutOfMemoryIsReportedAndItsLinesLetGo)
{
    // A million events: the run needs far more than the 32 MB left to it,
    // which is still room for Qt to paint the window on its threads.
    std::string events;
    for (int k = 0; k < 1000000; ++k)
        events += "<cfd><t>1112735948</t><a>Pole " + std::to_string(k) + "</a><b>pole</b></cfd>\r\n";
    Open(PutFile("big.zrl2", zrltest::RecordText("0", events)));
    ASSERT_TRUE(window_.messages.empty());

    WithAddressSpaceToSpare(32, [&] { Click(window_.Button2); });

    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].kind, TFMain::MessageKind::Error);
    EXPECT_EQ(window_.messages[0].text, "Out of memory.");
    EXPECT_TRUE(Rows(window_.zrl).isEmpty());
    EXPECT_TRUE(Rows(window_.hq).isEmpty());
    ExpectState(true);

    window_.messages.clear();
    Click(window_.Button2);
    EXPECT_TRUE(window_.messages.empty()) << "with memory again the record converts";
    EXPECT_EQ(window_.zrl->model()->rowCount(), 1000003);
}

TEST(LineListModel, LeavesItsListWhenItGoes)
{
    zrl::LineList lines;
    {
        LineListModel model(lines);
        lines.Append("one");
        EXPECT_EQ(model.rowCount(), 1);
    }
    lines.Append("two"); // no model left to tell
    EXPECT_EQ(lines.Count(), 2);
}

TEST_F(Window, LongLinesAreShownCutAndConvertedWhole)
{
    constexpr int kShown = static_cast<int>(LineListModel::kShownCharacters);
    // A long field beginning with "Š" (0x8A), and lines just at and beyond
    // the cut after the record.
    const std::string field = "\x8A" + std::string(200000, 'x');
    const std::string record = zrltest::RecordText("0", "<cfd><t>1112735948</t><a>" + field + "</a><b>pole</b></cfd>\r\n") +
                               std::string(kShown, 'y') + "\r\n" + std::string(kShown + 1, 'z') + "\r\n";
    Open(PutFile("long.zrl2", record));
    const QStringList input = Rows(window_.log);
    ASSERT_EQ(input.size(), 9);
    EXPECT_EQ(input[4].size(), kShown + 1);
    EXPECT_TRUE(input[4].startsWith(QString::fromUtf8("<cfd><t>1112735948</t><a>Šxxx")));
    EXPECT_TRUE(input[4].endsWith(QString::fromUtf8("xxx…")));
    EXPECT_EQ(input[7], QString(kShown, 'y')) << "a line that fits is shown whole";
    EXPECT_EQ(input[8], QString(kShown, 'z') + QString::fromUtf8("…"));

    Click(window_.Button2);
    ASSERT_TRUE(window_.messages.empty());
    EXPECT_TRUE(Rows(window_.zrl)[3].endsWith(QString::fromUtf8("xxx…")));
    window_.saveAnswers.push_back(FilePath("saved"));
    Click(window_.Button3);
    const std::string saved = Contents(folder_ + "/saved");
    EXPECT_NE(saved.find("; convert_gnd; " + field + "; pole;\r\n"), std::string::npos) << "saved whole";
}

TEST_F(Window, TahomaAndTheAboutTextAsDrawn)
{
    EXPECT_EQ(QFontInfo(window_.font()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(window_.font()).pixelSize(), 11);
    for (const QLabel* label : {window_.Label1, window_.Label2}) {
        EXPECT_EQ(QFontInfo(label->font()).family(), "Tahoma");
        EXPECT_TRUE(QFontInfo(label->font()).bold());
    }
    EXPECT_EQ(QFontInfo(window_.Label1->font()).pixelSize(), 13);
    EXPECT_EQ(QFontInfo(window_.Label2->font()).pixelSize(), 16);
    EXPECT_EQ(window_.Label1->geometry(), QRect(360, 12, 176, 16)) << "in Tahoma the label fits its place";

    // Each of the thirteen about lines on one line of the memo, nothing to scroll.
    const QTextDocument* about = window_.Memo1->document();
    about->documentLayout()->documentSize();
    ASSERT_EQ(about->blockCount(), 13);
    for (QTextBlock block = about->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
    EXPECT_LE(about->size().height(), window_.Memo1->viewport()->height());
    EXPECT_FALSE(window_.Memo1->verticalScrollBar()->isVisible());
    EXPECT_FALSE(window_.Memo1->horizontalScrollBar()->isVisible());
}

TEST_F(Window, FileDialogsSpeakCzech)
{
    EXPECT_EQ(window_.dlgOpen->windowTitle(), QString::fromUtf8("Otevřít"));
    EXPECT_EQ(window_.dlgSave->windowTitle(), QString::fromUtf8("Uložit jako"));

    // Sizes, types and dates in Czech, whatever the system's locale.
    const std::time_t modified = QDateTime(QDate(2026, 12, 12), QTime(10, 30)).toSecsSinceEpoch();
    const utimbuf times{modified, modified};
    for (const auto& [name, bytes] : {std::pair{"notes.txt", std::string("hello\n")},
                                      std::pair{"big.zrl1", std::string(1500000, 'x')},
                                      std::pair{"notes.xml", "<notes>" + std::string(993, ' ') + "</notes>"}})
        ASSERT_EQ(utime(Put(name, bytes).c_str(), &times), 0) << name;
    ASSERT_EQ(mkdir(Path("records").c_str(), 0755), 0);
    ASSERT_EQ(utime(Path("records").c_str(), &times), 0);
    QFileDialog* dialog = window_.dlgSave;
    dialog->setDirectory(FilePath(""));
    dialog->show();
    const QStringList shown = DetailsShown(*dialog, 4);
    dialog->hide();
    EXPECT_EQ(shown, (QStringList{
                         QString::fromUtf8("big.zrl1|1,43 MiB|neznámý|12.12.26 10:30"),
                         QString::fromUtf8("notes.txt|6 bajty|prostý textový dokument|12.12.26 10:30"),
                         QString::fromUtf8("notes.xml|1\u00a0008 bajty|dokument XML|12.12.26 10:30"),
                         QString::fromUtf8("records||složka|12.12.26 10:30"),
                     }));
}

// Each file dialog opens wide enough for its places and the details of its
// files, none of them cut short.
TEST_F(Window, FileDialogsOpenLargeEnoughForTheirColumns)
{
    Put("a file with a name of some length.txt", std::string(1023, 'x'));
    Put("huge.zrl2", "");
    ASSERT_EQ(truncate(Path("huge.zrl2").c_str(), Q_INT64_C(1023) << 30), 0); // sparse: "1 023,00 GiB"
    for (QFileDialog* dialog : {window_.dlgOpen, window_.dlgSave}) {
        dialog->setDirectory(FilePath(""));
        dialog->show();
        const auto* files = dialog->findChild<QTreeView*>("treeView");
        const auto* places = dialog->findChild<QListView*>("sidebar");
        ASSERT_TRUE(files && places);
        const int margins = 2 * (files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1);
        const auto fits = [&](const QString& text, int width) {
            return files->fontMetrics().horizontalAdvance(text) + margins <= width;
        };
        const QStringList shown = DetailsShown(*dialog, dialog == window_.dlgOpen ? 1 : 2);
        for (const QString& row : shown) {
            const QStringList cells = row.split('|');
            for (int column = 1; column < cells.size(); ++column)
                EXPECT_TRUE(fits(cells[column], files->header()->sectionSize(column))) << row.toStdString();
        }
        for (int column = 1; column < files->model()->columnCount(); ++column)
            EXPECT_GE(files->header()->sectionSize(column), files->header()->sectionSizeHint(column))
                << "the heading of column " << column;
        EXPECT_LE(files->header()->length(), files->viewport()->width()) << "all the columns";
        for (int row = 0; row < places->model()->rowCount(); ++row)
            EXPECT_LE(places->sizeHintForIndex(places->model()->index(row, 0)).width(), places->viewport()->width())
                << places->model()->index(row, 0).data().toString().toStdString();
        dialog->hide();
    }
}

TEST_F(Window, DroppedFileIsOpened)
{
    const auto drop = [this](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window_, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window_, &dropped);
        QApplication::processEvents();
        AwaitIdle();
        return true;
    };
    const QUrl record = QUrl::fromLocalFile(ZRLCONV_EXAMPLES "/season.zrl2");
    EXPECT_FALSE(drop({QUrl("https://example.org/season.zrl2")})) << "only local files";
    EXPECT_FALSE(drop({record, record})) << "one file at a time";
    ExpectState(false);

    EXPECT_TRUE(drop({record}));
    ExpectState(true);
    EXPECT_EQ(Rows(window_.log).size(), 18);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(FilePath("missing.zrl2"))}));
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_EQ(window_.messages[0].text, "Cannot open file " + FilePath("missing.zrl2") + ".");
}

// Escape stops an opening: the record open before stays, with its results
// and the commands as they were, and nothing is reported.
TEST_F(Window, EscapeStopsAnOpeningAndTheRecordBeforeStays)
{
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    Click(window_.Button2);
    const QString large = PutLargeRecord();
    window_.openAnswers.push_back(large);
    Start(window_.Button1);
    ExpectWorking(kStatus);
    EXPECT_EQ(Rows(window_.log).size(), 18) << "the record open before is shown meanwhile";
    QTest::keyClick(&window_, Qt::Key_Escape);
    AwaitIdle();
    EXPECT_EQ(Rows(window_.log).size(), 18);
    EXPECT_EQ(Rows(window_.zrl).size(), 12);
    EXPECT_TRUE(window_.messages.empty());
    EXPECT_FALSE(window_.ProgressBar1->isVisible());
    ExpectState(true);

    // Escape without work does nothing, and the next opening goes through.
    QTest::keyClick(&window_, Qt::Key_Escape);
    Open(large);
    EXPECT_EQ(window_.log->model()->rowCount(), 1001006);
    EXPECT_TRUE(Rows(window_.zrl).isEmpty());
    EXPECT_TRUE(window_.messages.empty());
}

// Escape stops a conversion: the output lists stay empty, so that Uložit
// cannot save a half result, the record stays as it was opened, and
// nothing is reported.
TEST_F(Window, EscapeStopsAConversionAndLeavesTheOutputsEmpty)
{
    Open(PutLargeRecord());
    const QString third = Rows(window_.log)[2];
    ASSERT_TRUE(third.startsWith("  <world>"));
    Start(window_.Button2);
    ExpectWorking("Konvertuji do...");
    QTest::keyClick(&window_, Qt::Key_Escape);
    AwaitIdle();
    EXPECT_TRUE(window_.messages.empty());
    EXPECT_EQ(window_.zrl->model()->rowCount(), 0);
    EXPECT_EQ(window_.hq->model()->rowCount(), 0);
    EXPECT_EQ(Rows(window_.log)[2], third) << "not cleaned: the conversion did not take place";
    ExpectState(true);

    // Converted whole, then stopped: the results of the run before go too.
    Click(window_.Button2);
    EXPECT_EQ(window_.zrl->model()->rowCount(), 1000503);
    Start(window_.Button2);
    EXPECT_EQ(window_.zrl->model()->rowCount(), 0) << "emptied as the run starts";
    QTest::keyClick(window_.log, Qt::Key_Escape); // whatever has the keyboard
    AwaitIdle();
    EXPECT_EQ(window_.zrl->model()->rowCount(), 0);
    EXPECT_EQ(window_.hq->model()->rowCount(), 0);
    window_.saveAnswers.push_back(FilePath("saved"));
    Click(window_.Button3);
    EXPECT_EQ(Contents(Path("saved")), "") << "nothing of the stopped run is saved";
    EXPECT_TRUE(window_.messages.empty());
}

// Closing the window abandons the work under way at once: an opening leaves
// the record open before, a conversion empty output lists, a save the old
// file as it was and no file of its own.
TEST_F(Window, ClosingAbandonsTheWorkUnderWay)
{
    Open(PutLargeRecord());
    Click(window_.Button2);
    Put("out.zrl1", "old contents\r\n");
    const std::vector<std::string> files{"large.zrl2", "out.zrl1"};
    const struct {
        const char* what;
        QPushButton* button;
        std::function<void()> expect;
    } cases[] = {
        {"opening", window_.Button1, [&] { EXPECT_EQ(window_.log->model()->rowCount(), 1001006); }},
        {"saving", window_.Button3, [&] { EXPECT_EQ(window_.zrl->model()->rowCount(), 1000503); }},
        {"converting", window_.Button2, [&] { EXPECT_EQ(window_.zrl->model()->rowCount(), 0); }},
    };
    for (const auto& c : cases) {
        window_.openAnswers.push_back(FilePath("large.zrl2"));
        window_.saveAnswers.push_back(FilePath("out.zrl1"));
        Start(c.button);
        EXPECT_TRUE(window_.Busy()) << c.what;
        EXPECT_TRUE(window_.close()) << c.what;
        EXPECT_FALSE(window_.Busy()) << c.what << ": the work ended with the window";
        QApplication::processEvents(); // the news of its end, if it had ended, comes to nothing
        EXPECT_EQ(Names(), files) << c.what << ": no temporary file left";
        EXPECT_EQ(Contents(Path("out.zrl1")), "old contents\r\n") << c.what;
        c.expect();
        EXPECT_TRUE(window_.messages.empty()) << c.what;
        window_.openAnswers.clear();
        window_.saveAnswers.clear();
        window_.show();
        ExpectState(true);
    }
}

// While work is under way the window is resized and painted, its lists
// read by both; the work ends as it would have.
TEST_F(Window, ResizedAndPaintedWhileWorking)
{
    const QString large = PutLargeRecord();
    const auto paintUntilIdle = [this] {
        for (int round = 0; window_.Busy(); ++round) {
            window_.resize(round % 2 ? QSize(700, 500) : QSize(599, 377));
            for (QListView* view : {window_.log, window_.zrl, window_.hq}) {
                view->scrollToBottom();
                view->repaint();
                view->scrollToTop();
                view->repaint();
            }
            QApplication::processEvents();
        }
    };
    Open(ZRLCONV_EXAMPLES "/season.zrl2");
    window_.openAnswers.push_back(large);
    Start(window_.Button1);
    paintUntilIdle();
    Start(window_.Button2);
    EXPECT_TRUE(Rows(window_.log)[4].startsWith("    <chq>")) << "the input is shown as it was until the run ends";
    paintUntilIdle();
    EXPECT_TRUE(window_.messages.empty());
    EXPECT_EQ(window_.zrl->model()->rowCount(), 1000503);
    EXPECT_TRUE(Rows(window_.log)[4].startsWith("<chq>"));
    EXPECT_EQ(window_.hq->model()->rowCount(), 500);
    ExpectState(true);
}

// One command at a time: while one works, the buttons, a file dropped and
// a file opened by name are let go.
TEST_F(Window, ASecondCommandWaitsForTheFirst)
{
    const QString large = PutLargeRecord();
    window_.openAnswers.push_back(large);
    Start(window_.Button1);
    for (QPushButton* button : {window_.Button1, window_.Button2, window_.Button3})
        QTest::mouseClick(button, Qt::LeftButton);
    for (const QKeySequence& keys : {QKeySequence("Alt+O"), QKeySequence("Alt+K"), QKeySequence("Alt+U")})
        QTest::keySequence(&window_, keys);
    window_.OpenFile(ZRLCONV_EXAMPLES "/season.zrl2");
    window_.ConvertRecord();
    window_.SaveRecord(Path("saved"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(ZRLCONV_EXAMPLES "/season.zrl2")});
    QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "no drop while working";
    AwaitIdle();
    EXPECT_EQ(window_.log->model()->rowCount(), 1001006);
    EXPECT_TRUE(Rows(window_.zrl).isEmpty());
    EXPECT_EQ(Names(), std::vector<std::string>{"large.zrl2"});
    EXPECT_TRUE(window_.messages.empty());
    EXPECT_TRUE(window_.openAnswers.empty());
    ExpectState(true);
}

// The progress bar waits in the free space between Uložit and Label1,
// hidden until work takes a while, and a screen reader finds it by name.
TEST_F(Window, ProgressBarWaitsBesideTheButtons)
{
    EXPECT_FALSE(window_.ProgressBar1->isVisible());
    for (const QSize size : {QSize(599, 377), QSize(800, 377)}) {
        window_.resize(size);
        const QRect bar = window_.ProgressBar1->geometry();
        EXPECT_GT(bar.left(), window_.Button3->geometry().right()) << size.width();
        EXPECT_LT(bar.right(), window_.Label1->geometry().left()) << size.width();
        EXPECT_GE(bar.top(), window_.Button3->geometry().top()) << size.width();
        EXPECT_LE(bar.bottom(), window_.Button3->geometry().bottom()) << size.width();
    }
    EXPECT_EQ(window_.ProgressBar1->geometry(), QRect(251, 12, 302, 17)) << "grows as the space does";
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window_.ProgressBar1);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Průběh"));
    ASSERT_NE(accessible->valueInterface(), nullptr);
    EXPECT_EQ(accessible->valueInterface()->maximumValue().toInt(), 100);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName("ZRLConv");
    SpeakCzech(application);
    AddTahomaWhereMissing();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
