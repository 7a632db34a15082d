/*
 * Hands a finished document to a CUPS queue and reports whether the job survived its first
 * moments. Options are gathered in layers, where a later layer replaces an earlier one of the same
 * name, then the file is sent and the job's state is read back once. Helpers turn the settings
 * held by a QPrinter into the same name and value pairs, and run pdftops as a child process to
 * make PostScript from a PDF.
 */
#include "platform/print/Queue.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cups/cups.h>

namespace platform::print {

namespace {

// The print engine's property that holds the dialog's CUPS options, as
// name and value pairs in one list.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A job that is not in the list, or a list that cannot be fetched, counts as pending, so submitJob
// rejects only on a state it has really seen.
ipp_jstate_t stateOf(const std::string &queue, int jobId)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == jobId)
            state = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return state;
}

}

QueueOutcome submitJob(const QueueJob &job)
{
    QueueOutcome outcome;
    // "lp/draft" gives queue "lp" and instance "draft"; without a slash, substr up to npos takes
    // the whole name.
    const size_t slash = job.queue.find('/');
    const std::string queue = job.queue.substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : job.queue.substr(slash + 1);
    int count = 0;
    cups_option_t *options = nullptr;
    // The queue's own saved options first; the job's replace them.
    if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                             instance.empty() ? nullptr : instance.c_str())) {
        for (int i = 0; i < dest->num_options; ++i)
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
        cupsFreeDests(1, dest);
    }
    for (const auto &[name, value] : job.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    // Added last, so these replace a copy count or collation set by the layers above.
    if (job.copies > 1) {
        count = cupsAddOption("copies", std::to_string(job.copies).c_str(), count, &options);
        count = cupsAddOption("collate", job.collate ? "true" : "false", count, &options);
    }
    outcome.jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), job.file.c_str(), job.title.c_str(), count,
                                   options);
    cupsFreeOptions(count, options);
    // CUPS returns 0 for a refused job. The error text is read before any further request, which
    // could overwrite it.
    if (outcome.jobId <= 0) {
        outcome.jobId = 0;
        const char *reason = cupsLastErrorString();
        outcome.reason = reason ? reason : "";
        return outcome;
    }
    const ipp_jstate_t state = stateOf(queue, outcome.jobId);
    if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED) {
        // The job number stays in the outcome here, unlike after a refusal, because the queue did
        // create the job.
        outcome.reason = state == IPP_JSTATE_ABORTED ? "job aborted" : "job canceled";
        return outcome;
    }
    outcome.accepted = true;
    return outcome;
}

JobOptions dialogJobOptions(QPrinter &printer)
{
    JobOptions options;
    QPrintEngine *engine = printer.printEngine();
    if (!engine)
        return options;
    const QStringList list = engine->property(kCupsOptions).toStringList();
    // Steps over name and value together; a last name without a value is left out.
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        const std::string name = list[i].toStdString();
        if (name == "page-ranges")
            continue;
        options.emplace_back(name, list[i + 1].toStdString());
    }
    return options;
}

JobOptions sidesOption(const QPrinter &printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: return {{"sides", "two-sided-long-edge"}};
    case QPrinter::DuplexShortSide: return {{"sides", "two-sided-short-edge"}};
    case QPrinter::DuplexNone: return {{"sides", "one-sided"}};
    // Any other setting adds no option, which leaves the choice of sides to the queue.
    default: return {};
    }
}

bool toPostScript(const std::string &pdf, const std::string &postScript, std::string &reason)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftops"));
    if (tool.isEmpty()) {
        reason = "pdftops: not found on PATH";
        return false;
    }
    QProcess process;
    process.setProgram(tool);
    // The arguments go to the program as a list without a shell, so blanks and quotes in file
    // names need no escaping.
    process.setArguments({QStringLiteral("-origpagesizes"), QString::fromStdString(pdf),
                          QString::fromStdString(postScript)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Allows ten seconds to start and ten minutes to finish; after a kill, the short wait lets the
    // process end before QProcess is destroyed.
    if (!process.waitForStarted(10000) || !process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished(1000);
        reason = "pdftops: did not finish";
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The tool's own error output is the reason; only when that is empty does the exit status
        // stand in.
        reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString();
        if (reason.empty())
            reason = "pdftops: exit status " + std::to_string(process.exitCode());
        return false;
    }
    return true;
}

}
