// Printing through a real print queue: a private CUPS server with a
// cups-pdf queue and one that refuses jobs, the print dialog and "-pt"
// sending the report to them. Where the machine cannot run cupsd (no CUPS,
// no cups-pdf, not root) the test says so and is skipped.
#include "OrvinPdfTools.h"
#include "OrvinWindowTest.h"

#include "viewer/layout/COrvinPrinter.h"
#include "viewer/shell/COrvinPrintCommands.h"

#include "platform/print/Printer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <fcntl.h>

#include <pwd.h>
#include <unistd.h>

using namespace orvintest;

namespace {

const char *const kQueue = "orvintest";
const char *const kRefusing = "orvinrefuse";

// The four papers of mixedReport(), one page each, in order.
const std::vector<std::string> kPapers = {"595x842", "1191x842", "842x595", "842x1191"};

class OrvinWindowCups : public OrvinWindowTest {
protected:
    // Runs once before the tests of this class. Any obstacle is stored in s_reason and ends the
    // setup; an empty s_reason afterwards means that both queues are ready, and SKIP_WITHOUT_QUEUE
    // goes by that.
    static void SetUpTestSuite()
    {
        s_reason.clear();
        for (const char *tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf",
                                 "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
            if (!QFileInfo::exists(tool)) {
                s_reason = std::string(tool) + " is not installed";
                return;
            }
        if (::geteuid() != 0) {
            s_reason = "cupsd and the cups-pdf backend need root here";
            return;
        }
        // The server's folders must be reachable by its filters (user lp).
        char pattern[] = "/tmp/orvin-cups-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so pattern must be a writable
        // array and not a literal.
        if (!::mkdtemp(pattern)) {
            s_reason = "no folder for the server";
            return;
        }
        // Set as soon as the folder exists, so that TearDownTestSuite removes it even when a later
        // step gives up.
        s_root = pattern;
        const QString root = QString::fromLatin1(pattern);
        QDir().mkpath(root + "/etc/ppd");
        QDir().mkpath(root + "/spool/tmp");
        QDir().mkpath(root + "/cache");
        QDir().mkpath(root + "/state/certs");
        QDir().mkpath(root + "/log");
        // mkdtemp creates the folder for its owner alone; this widens it to 755 so that other
        // users can pass through.
        QFile(root).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther);
        // Group lp may enter the spool folder but not list it (710). It may write in the temporary
        // folder, where the sticky bit keeps users from removing each other's files (1770).
        QProcess::execute("chown", {"root:lp", root + "/spool", root + "/spool/tmp"});
        QProcess::execute("chmod", {"710", root + "/spool"});
        QProcess::execute("chmod", {"1770", root + "/spool/tmp"});
        const std::string r = s_root;
        // The server listens on a socket inside its own folder and on no network port, so it does
        // not collide with a CUPS server already running on the machine.
        TestPaths::writeBytes(r + "/etc/cupsd.conf",
                              "Listen " + r + "/cups.sock\nLogLevel info\nWebInterface No\nBrowsing No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        TestPaths::writeBytes(r + "/etc/cups-files.conf",
                              "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r
                                  + "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nErrorLog " + r
                                  + "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r
                                  + "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
        // Kept in a static pointer because the server has to outlive this function;
        // TearDownTestSuite stops and deletes it.
        s_server = new QProcess;
        // With -f cupsd stays in the foreground, so this QProcess is the server itself and
        // terminate() reaches it.
        s_server->start("/usr/sbin/cupsd", {"-f", "-c", root + "/etc/cupsd.conf", "-s", root + "/etc/cups-files.conf"});
        if (!s_server->waitForStarted(5000)) {
            s_reason = "cupsd does not start here";
            return;
        }
        const QString socket = root + "/cups.sock";
        // A started process does not yet mean a listening server. This waits for the socket, at
        // most 50 times 100 ms, or 5 seconds; if it never appears, lpadmin fails below and gives
        // the reason.
        for (int i = 0; i < 50 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(100);
        // Has to precede the lpadmin calls: the child processes inherit the variable, and the CUPS
        // library in this process finds the private server through it as well.
        setenv("CUPS_SERVER", socket.toLocal8Bit().constData(), 1);
        const int added = QProcess::execute("/usr/sbin/lpadmin", {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P",
                                                                  "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"});
        if (added != 0) {
            s_reason = "cupsd runs but takes no cups-pdf queue here";
            return;
        }
        // A queue that is there but takes no jobs.
        QProcess::execute("/usr/sbin/lpadmin",
                          {"-p", kRefusing, "-E", "-v", "cups-pdf:/", "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"});
        // The queue stays listed and can be chosen, but the server turns its jobs away. The
        // failure thus comes when the job is sent and not when the printer is looked up.
        if (QProcess::execute("/usr/sbin/cupsreject", {kRefusing}) != 0)
            s_reason = "cupsd takes no refusing queue here";
    }

    void TearDown() override
    {
        // The selected printer is a plain pointer to queuePrinter, which dies with the fixture
        // after this function, so it is cleared here. The last applied paper is reset as well, so
        // that it does not carry over to the next test.
        OrvinWindowTest::TearDown();
        platform::print::setSelectedPrinter(nullptr);
        ResetLastAppliedPaper();
    }

    // A report of this run's own name (its jobs' outputs are known by it)
    // with four pages on four papers.
    std::string mixedReport()
    {
        // The process number separates runs, the static counter the reports within a run: process
        // 4711 gives "cupsjob4711x1", then "cupsjob4711x2". This matters because the output folder
        // is the user's own and may hold other files.
        m_name = "cupsjob" + std::to_string(::getpid()) + "x" + std::to_string(++s_reports);
        return writeReport(m_name + ".OUT",
                           sj(u8"@Page;Paper=A4;Orientation=1;\n一頁目の本文です\n@Page;Paper=A3;Orientation=2;\n"
                              u8"二頁目の本文です\n@Page;Paper=A4;Orientation=2;\n三頁目の本文です\n"
                              u8"@Page;Paper=A3;Orientation=1;\n四頁目の本文です\n"));
    }

    // The files cups-pdf wrote for the report's jobs, once there are jobs of
    // them with pages in all (cups-pdf writes a file under another name and
    // renames it when it is complete).
    QStringList outputs(int jobs, int pages)
    {
        // Looks again every 200 ms and starts the list afresh each time. After 90 seconds it
        // returns what is there, even if that is too little, so callers have to check the number
        // of files.
        QStringList found;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            found.clear();
            int total = 0;
            for (const QFileInfo &file :
                 QDir(outputFolder()).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
                if (file.fileName().contains(QString::fromStdString(m_name)) && file.size() > 0) {
                    found << file.absoluteFilePath();
                    // A file that pdfinfo cannot read counts as -1 pages; max turns that into 0 so
                    // that it does not lower the sum.
                    total += std::max(0, pdfPageCount(file.absoluteFilePath().toStdString()));
                }
            // Both conditions are needed: the number of files alone would accept a document with
            // too few pages. More files than asked for also end the wait, which lets the caller
            // notice a report split into several jobs.
            if ((found.size() >= jobs && total >= pages) || waited.elapsed() > 90000)
                return found;
            QThread::msleep(200);
        }
    }

    // The papers of the one job that arrives with that many pages, each page
    // checked for ink (the queue's filters turn the fonts into drawings, so
    // the text is looked for as ink); the output goes afterwards.
    std::vector<std::string> papersOfTheOneJob(int pages, const std::string &lookName)
    {
        const QStringList pdfs = outputs(1, pages);
        EXPECT_EQ(pdfs.size(), 1) << "outputs of the queue in " << outputFolder().toStdString();
        if (pdfs.size() != 1)
            return {};
        const std::string pdf = pdfs[0].toStdString();
        keepForLooking(pdf, lookName);
        // Checks that no page arrived blank; page sizes alone would not show that. The loop uses
        // the file's own page count, and a wrong count shows up later in the list of papers.
        for (int page = 1; page <= pdfPageCount(pdf); ++page)
            EXPECT_GT(ink(pdfPageImage(pdf, page, TestPaths::freshFolder("cupsimg") + "/p")), 8) << page;
        const std::vector<std::string> papers = pdfPageSizes(pdf);
        QFile::remove(pdfs[0]);
        return papers;
    }

    // The print dialog on the queue, answered as the user does: fn sets the
    // widgets, then the print button is pressed.
    void printThroughTheDialog(const std::function<void(QPrintDialog &)> &fn, const char *queue = kQueue)
    {
        // Held in a member because the selection below keeps only its address, and it has to stay
        // valid until TearDown clears it.
        queuePrinter = std::make_unique<platform::print::QtPrinterSource>(
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution));
        ASSERT_TRUE(queuePrinter->isAvailable());
        platform::print::setSelectedPrinter(queuePrinter.get());
        // Replaces the dialog's own modal loop: the dialog is shown, filled in, and confirmed
        // through its button, and its result goes back to the print command. fn is captured by
        // copy because this function object stays with the runner after the call returns.
        program->Printing().DialogRunner().exec = [fn](COrvinPrintDialog &dialog) {
            dialog.show();
            QApplication::processEvents();
            fn(dialog);
            grabWidget(dialog, "cups-print-dialog");
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            EXPECT_NE(buttons, nullptr);
            // Without a button box nothing is pressed and the result stays that of an unanswered
            // dialog, so the print command sees no acceptance.
            if (buttons)
                buttons->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        };
        // The printer has just changed, so the command states are refreshed first; a disabled
        // print action would ignore the trigger.
        frame().UpdateCommandStates();
        frame().CommandAction(OrvinCommand::FilePrint)->trigger();
        QApplication::processEvents();
    }

    std::unique_ptr<platform::print::QtPrinterSource> queuePrinter;
    std::string m_name;
    static int s_reports;

    static void TearDownTestSuite()
    {
        // The server is stopped before its folder is removed, as it still uses the files there. It
        // gets 5 seconds to end; deleting the QProcess kills it if it is still running.
        if (s_server) {
            s_server->terminate();
            s_server->waitForFinished(5000);
            delete s_server;
            s_server = nullptr;
        }
        unsetenv("CUPS_SERVER");
        if (!s_root.empty())
            QDir(QString::fromStdString(s_root)).removeRecursively();
        s_root.clear();
    }

    // cups-pdf writes into the job owner's PDF folder.
    static QString outputFolder()
    {
        // Follows the effective user, root in these tests, with /root as the fallback when there
        // is no account entry.
        const passwd *pw = ::getpwuid(::geteuid());
        return QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + "/PDF";
    }

    static std::string s_reason;
    static std::string s_root;
    static QProcess *s_server;
};

int OrvinWindowCups::s_reports = 0;
std::string OrvinWindowCups::s_reason;
std::string OrvinWindowCups::s_root;
QProcess *OrvinWindowCups::s_server = nullptr;

// A widget of the print dialog by its name.
template <class T>
T *dialogWidget(QWidget &dialog, const char *name)
{
    // A missing widget is recorded as a failure and returned as null, so callers test the pointer
    // before using it.
    T *found = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the helper and not the test.
#define SKIP_WITHOUT_QUEUE()                                                                                       \
    if (!s_reason.empty())                                                                                             \
        GTEST_SKIP() << "no CUPS queue: " << s_reason;                                                                 \
    if (!havePdfTools())                                                                                               \
    GTEST_SKIP() << "poppler-utils or qpdf is not installed"

TEST_F(OrvinWindowCups, PrintToSendsTheReportAsOneJobWithEveryPageOnItsPaper)
{
    SKIP_WITHOUT_QUEUE();
    // With -pt, start() is expected to return false even when printing succeeds; the status from
    // Finish(0) tells success from failure.
    EXPECT_FALSE(start({"-pt", mixedReport(), kQueue, "cups-pdf", "port"}));
    ASSERT_EQ(program->Finish(0), 0) << (sink.entries.empty() ? "" : sink.entries[0].text);
    EXPECT_EQ(papersOfTheOneJob(4, "cups-mixed.pdf"), kPapers);
}

TEST_F(OrvinWindowCups, TwoCollatedCopiesOfAMixedReportArriveAsOneJobOfTwoSets)
{
    SKIP_WITHOUT_QUEUE();
    ASSERT_TRUE(start({mixedReport()}));
    printThroughTheDialog([](QPrintDialog &dialog) {
        if (auto *copies = dialogWidget<QSpinBox>(dialog, "copies"))
            copies->setValue(2);
        if (auto *collate = dialogWidget<QCheckBox>(dialog, "collate"))
            collate->setChecked(true);
    });
    EXPECT_TRUE(sink.entries.empty()) << sink.entries[0].text;
    // Collated copies repeat the whole sequence, papers 1 2 3 4 1 2 3 4. Uncollated ones would
    // come as 1 1 2 2 3 3 4 4 and fail the comparison, although the page count is 8 in both cases.
    std::vector<std::string> twoSets = kPapers;
    twoSets.insert(twoSets.end(), kPapers.begin(), kPapers.end());
    EXPECT_EQ(papersOfTheOneJob(8, "cups-collated.pdf"), twoSets);
}

TEST_F(OrvinWindowCups, APageListInTheDialogPrintsExactlyThosePages)
{
    SKIP_WITHOUT_QUEUE();
    ASSERT_TRUE(start({mixedReport()}));
    printThroughTheDialog([](QPrintDialog &dialog) {
        if (auto *pages = dialogWidget<QRadioButton>(dialog, "pagesRadioButton"))
            pages->click();
        if (auto *list = dialogWidget<QLineEdit>(dialog, "pagesLineEdit"))
            list->setText("2,4");
    });
    EXPECT_TRUE(sink.entries.empty()) << sink.entries[0].text;
    // Pages 2 and 4 are indexes 1 and 3. The four papers all differ, so the sizes alone show which
    // pages were printed.
    EXPECT_EQ(papersOfTheOneJob(2, "cups-page-list.pdf"), (std::vector<std::string>{kPapers[1], kPapers[3]}));
}

TEST_F(OrvinWindowCups, AQueueThatRefusesTheJobIsAPrintFailure)
{
    SKIP_WITHOUT_QUEUE();
    // Written once and used for both ways of printing, so the second half prints the same report
    // from its window.
    const std::string report = mixedReport();
    // What the program writes on standard error goes to a file meanwhile.
    const std::string errors = TestPaths::freshFolder("stderr") + "/err.txt";
    // Flushed before the switch, so that text buffered earlier does not end up in the file; the
    // flush after Finish does the same in the other direction.
    std::fflush(stderr);
    // A second descriptor for the real standard error, needed to put it back afterwards.
    const int saved = ::dup(2);
    const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    // Until standard error is restored only EXPECT is used: a fatal assertion would return and
    // leave descriptor 2 pointing to the file for the tests that follow.
    EXPECT_FALSE(start({"-pt", report, kRefusing, "cups-pdf", "port"}));
    const int status = program->Finish(0);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_NE(status, 0);
    const std::string refused = sj(u8"印刷できませんでした。\nプリンタ orvinrefuse が印刷ジョブを受け付けませんでした。");
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text.rfind(refused, 0), 0u) << platform::sjis::toUtf8(sink.entries[0].text);
    const std::string written = TestPaths::readBytes(errors);
    // The message box text is Shift-JIS, while the text on standard error is looked for in UTF-8,
    // so the expected message is converted first.
    EXPECT_NE(written.find(platform::sjis::toUtf8(refused)), std::string::npos) << written;

    // The same through the print command of the window.
    sink.entries.clear();
    ASSERT_TRUE(start({report}));
    // Nothing is changed in the dialog; it is simply confirmed, this time on the queue that
    // refuses jobs.
    printThroughTheDialog([](QPrintDialog &) {}, kRefusing);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text.rfind(refused, 0), 0u) << platform::sjis::toUtf8(sink.entries[0].text);
}
