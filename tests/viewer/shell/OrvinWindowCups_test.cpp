// Printing through a real print queue: a private CUPS server with a
// cups-pdf queue, and "-pt" sending the report to it. Where the machine
// cannot run cupsd (no CUPS, no cups-pdf, not root) the test says so and
// is skipped.
#include "OrvinPdfTools.h"
#include "OrvinWindowTest.h"

#include "viewer/layout/COrvinPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

using namespace orvintest;

namespace {

const char *const kQueue = "orvintest";

class OrvinWindowCups : public OrvinWindowTest {
protected:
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
        if (!::mkdtemp(pattern)) {
            s_reason = "no folder for the server";
            return;
        }
        s_root = pattern;
        const QString root = QString::fromLatin1(pattern);
        QDir().mkpath(root + "/etc/ppd");
        QDir().mkpath(root + "/spool/tmp");
        QDir().mkpath(root + "/cache");
        QDir().mkpath(root + "/state/certs");
        QDir().mkpath(root + "/log");
        QFile(root).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther);
        QProcess::execute("chown", {"root:lp", root + "/spool", root + "/spool/tmp"});
        QProcess::execute("chmod", {"710", root + "/spool"});
        QProcess::execute("chmod", {"1770", root + "/spool/tmp"});
        const std::string r = s_root;
        TestPaths::writeBytes(r + "/etc/cupsd.conf",
                              "Listen " + r + "/cups.sock\nLogLevel info\nWebInterface No\nBrowsing No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        TestPaths::writeBytes(r + "/etc/cups-files.conf",
                              "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r
                                  + "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nErrorLog " + r
                                  + "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r
                                  + "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n");
        s_server = new QProcess;
        s_server->start("/usr/sbin/cupsd", {"-f", "-c", root + "/etc/cupsd.conf", "-s", root + "/etc/cups-files.conf"});
        if (!s_server->waitForStarted(5000)) {
            s_reason = "cupsd does not start here";
            return;
        }
        const QString socket = root + "/cups.sock";
        for (int i = 0; i < 50 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(100);
        setenv("CUPS_SERVER", socket.toLocal8Bit().constData(), 1);
        const int added = QProcess::execute("/usr/sbin/lpadmin", {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P",
                                                                  "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"});
        if (added != 0)
            s_reason = "cupsd runs but takes no cups-pdf queue here";
    }

    static void TearDownTestSuite()
    {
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
        const passwd *pw = ::getpwuid(::geteuid());
        return QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + "/PDF";
    }

    static std::string s_reason;
    static std::string s_root;
    static QProcess *s_server;
};

std::string OrvinWindowCups::s_reason;
std::string OrvinWindowCups::s_root;
QProcess *OrvinWindowCups::s_server = nullptr;

}

TEST_F(OrvinWindowCups, PrintToSendsTheReportToTheQueueOnItsPapers)
{
    if (!s_reason.empty())
        GTEST_SKIP() << "no CUPS queue: " << s_reason;
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    ResetLastAppliedPaper();
    // A name of this run's own, so that its output is known.
    const std::string name = "cupsjob" + std::to_string(::getpid());
    const std::string report =
        writeReport(name + ".OUT", sj(u8"@Page;Paper=A4;Orientation=1;\n一頁目の本文です\n@f;\n二頁目の本文です\n"
                                      u8"@Page;Paper=A3;Orientation=2;\n三頁目の本文です\n"));
    EXPECT_FALSE(start({"-pt", report, kQueue, "cups-pdf", "port"}));
    ASSERT_EQ(program->Finish(0), 0) << (sink.entries.empty() ? "" : sink.entries[0].text);

    // The queue hands the jobs to cups-pdf, which writes their PDFs: one job
    // per paper, since a job has one medium.
    QStringList pdfs;
    QElapsedTimer waited;
    waited.start();
    while (pdfs.size() < 2 && waited.elapsed() < 60000) {
        QThread::msleep(200);
        pdfs.clear();
        for (const QFileInfo &file : QDir(outputFolder()).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
            if (file.fileName().contains(QString::fromStdString(name)) && file.size() > 0)
                pdfs << file.absoluteFilePath();
    }
    ASSERT_EQ(pdfs.size(), 2) << "outputs of the queue in " << outputFolder().toStdString();
    QThread::msleep(500); // cups-pdf renames a file when it is complete
    std::sort(pdfs.begin(), pdfs.end(), [](const QString &a, const QString &b) {
        return pdfPageCount(a.toStdString()) > pdfPageCount(b.toStdString());
    });
    const std::string a4 = pdfs[0].toStdString(), a3 = pdfs[1].toStdString();
    keepForLooking(a4, "cups-a4.pdf");
    keepForLooking(a3, "cups-a3.pdf");
    EXPECT_EQ(pdfPageSizes(a4), (std::vector<std::string>{"595x842", "595x842"}));
    const std::vector<std::string> big = pdfPageSizes(a3);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_TRUE(big[0] == "1191x842" || big[0] == "842x1191") << big[0];
    // Every page arrived with its text (the queue's filters turn the fonts
    // into drawings, so the text is looked for as ink).
    for (const std::string &pdf : {a4, a3})
        for (int page = 1; page <= pdfPageCount(pdf); ++page)
            EXPECT_GT(ink(pdfPageImage(pdf, page, TestPaths::freshFolder("cupsimg") + "/p")), 8) << page;
    for (const QString &pdf : pdfs)
        QFile::remove(pdf);
}
