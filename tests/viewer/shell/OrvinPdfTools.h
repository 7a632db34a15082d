// Reading PDF files that the viewer wrote, with poppler-utils and qpdf.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvintest {

// Gives the tool's standard output. A tool that does not start, or runs longer than two minutes,
// gives an empty string. The exit status is not looked at, so callers judge by the text alone.
inline QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(120000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool havePdfTools()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdftoppm", "qpdf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// Page 0 means the whole document; a positive page is passed as both first and last. The final "-"
// sends the text to standard output, where runTool reads it.
inline QString pdfText(const std::string &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << "-layout" << QString::fromStdString(pdf) << "-";
    return runTool("pdftotext", args);
}

// The value of one "Key: value" line of pdfinfo.
inline QString pdfInfoField(const std::string &pdf, const QString &key)
{
    const QString info = runTool("pdfinfo", {"-isodates", QString::fromStdString(pdf)});
    // The first line that starts with the key and a colon wins; a key that is not there gives an
    // empty string.
    for (const QString &line : info.split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// Gives -1 when pdfinfo reported no number, so an unreadable file differs from one with 0 pages.
inline int pdfPageCount(const std::string &pdf)
{
    bool ok = false;
    const int n = pdfInfoField(pdf, "Pages").toInt(&ok);
    return ok ? n : -1;
}

// "WxH" in points of each page, rounded.
inline std::vector<std::string> pdfPageSizes(const std::string &pdf)
{
    // Asking for a page range makes pdfinfo print a size line per page instead of one for the
    // document. Pages after the thousandth are left out.
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "1000", QString::fromStdString(pdf)});
    std::vector<std::string> sizes;
    const QRegularExpression re("Page +\\d+ size: +([0-9.]+) x ([0-9.]+)");
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        // Rounding hides the fractions of the paper sizes: A4, 595.276 by 841.89 points, becomes
        // "595x842".
        sizes.push_back(std::to_string(std::lround(m.captured(1).toDouble())) + "x"
                        + std::to_string(std::lround(m.captured(2).toDouble())));
    }
    return sizes;
}

// One page drawn at 50 dpi in grey.
inline QImage pdfPageImage(const std::string &pdf, int page, const std::string &outBase)
{
    // With -singlefile the output is named outBase.png without a page number, the name loaded
    // below. If no file was made, the image is null.
    runTool("pdftoppm", {"-gray", "-r", "50", "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
                         "-png", QString::fromStdString(pdf), QString::fromStdString(outBase)});
    return QImage(QString::fromStdString(outBase + ".png"));
}

// A copy of the file under ORVIN_GRAB_DIR (when set), for looking at.
inline void keepForLooking(const std::string &file, const std::string &name)
{
    if (const char *dir = std::getenv("ORVIN_GRAB_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        const QString target = QString::fromLocal8Bit(dir) + '/' + QString::fromStdString(name);
        // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
        QFile::remove(target);
        QFile::copy(QString::fromStdString(file), target);
    }
}

inline QJsonObject qpdfJson(const std::string &pdf)
{
    // Output that is not valid JSON, such as the empty string of a failed run, ends as an empty
    // object.
    return QJsonDocument::fromJson(runTool("qpdf", {"--json=2", QString::fromStdString(pdf)}).toUtf8()).object();
}

}
