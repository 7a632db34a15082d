// Jobs on the system's print queues (CUPS): the viewer spools a report into
// a file of its own and hands that file to the queue in one job, so that
// page selection, copies and collation are decided in one place and a job
// the queue refuses is known.
#pragma once

#include <string>
#include <utility>
#include <vector>

class QPrinter;

namespace platform::print {

using JobOptions = std::vector<std::pair<std::string, std::string>>;

struct QueueJob {
    std::string queue; // the queue's name (UTF-8), an instance after "/"
    std::string file;  // the document (UTF-8 path): PDF or PostScript
    std::string title; // UTF-8
    int copies = 1;
    bool collate = true;
    JobOptions options; // further job options
};

struct QueueOutcome {
    bool accepted = false;
    int jobId = 0;
    std::string reason; // the print service's own words when refused (UTF-8)
};

// Sends the job and looks at its state right after: not accepted when the
// queue refuses it or has already aborted or cancelled it.
QueueOutcome submitJob(const QueueJob &job);

// The job options the print dialog left on a printer (page set, pages per
// sheet, banners and the like), without any page selection: the viewer
// chooses the pages itself.
JobOptions dialogJobOptions(QPrinter &printer);

// The job options of a printer's two-sided setting ("sides").
JobOptions sidesOption(const QPrinter &printer);

// Turns a PDF into PostScript in which every page keeps its own paper and
// orientation (pdftops of poppler-utils, found on PATH). False with the
// cause in reason (UTF-8) when it cannot.
bool toPostScript(const std::string &pdf, const std::string &postScript, std::string &reason);

}
