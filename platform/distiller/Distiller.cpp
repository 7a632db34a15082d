/*
 * Reads pdfmark operators out of PostScript text and applies them to an existing PDF: document
 * info, page mode, open page and outlines. parsePdfMarks drives Reader, which turns the text into
 * Items and fills a PdfMarks. applyPdfMarks edits the PDF's objects in memory through qpdf and
 * collects those to be written in one list. appendUpdate puts that list behind the original bytes;
 * when it cannot, QPDFWriter writes the whole document anew. WorkFolder stands apart: a temporary
 * folder that lasts as long as its object.
 */
#include "platform/distiller/Distiller.h"

#include "platform/files/Files.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace platform::distiller {

// No lookup takes place; the answer is the same constant on each call.
int findPdfPrinter()
{
    return kPrinterFound;
}

//----- reading pdfmark operators

namespace {

// One token of the PostScript text, or an array of them.
struct Item {
    // Keyword is also the kind of whatever is no other token, such as operators and stray closing
    // brackets.
    enum Kind { Name, String, Number, Keyword, Array } kind = Keyword;
    std::string text; // name without slash, string bytes, number or keyword text
    std::vector<Item> items;
};

// A tokenizer that executes no PostScript: operators other than pdfmark have no effect, so a mark
// whose values are computed by the program is not evaluated.
class Reader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit Reader(const std::string &text) : m_text(text) {}

    // Returns true at the end of the text, even when it held no marks. On a syntax error the marks
    // taken before it stay in marks.
    bool run(PdfMarks &marks, std::string &error)
    {
        while (true) {
            skipBlanks();
            if (m_pos >= m_text.size())
                return true;
            const char c = m_text[m_pos];
            // Only at this outer level does a bracket open a mark; inside one, readItem takes it
            // as the start of an array.
            if (c == '[') {
                ++m_pos;
                std::vector<Item> items;
                if (!readMark(items, error))
                    return false;
                take(items, marks);
            } else {
                // Other PostScript between the operators is skipped.
                Item ignored;
                // Skipping goes by whole tokens, so a bracket inside a string such as (a [ b) does
                // not open a mark. A broken string here still fails the run.
                if (!readItem(ignored, error))
                    return false;
            }
        }
    }

private:
    // Moves to the next token or to the end of the text. Each caller must check for the end before
    // reading a character.
    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '%') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                    ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') {
                // NUL counts as white space in PostScript but not for isspace, hence the separate
                // test.
                ++m_pos;
            } else {
                return;
            }
        }
    }

    static bool isDelimiter(char c)
    {
        // The cast matters because isspace is undefined for negative char values. strchr also
        // finds its string's terminator, so NUL ends a word too.
        return std::isspace(static_cast<unsigned char>(c)) || std::strchr("()<>[]{}/%", c) != nullptr;
    }

    // May return an empty string, as for a slash followed by a blank; it then leaves the position
    // where it was.
    std::string word()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !isDelimiter(m_text[m_pos]))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    // Items up to the keyword "pdfmark" that closes a mark.
    bool readMark(std::vector<Item> &items, std::string &error)
    {
        while (true) {
            skipBlanks();
            if (m_pos >= m_text.size()) {
                error = "pdfmark without its operator";
                return false;
            }
            Item item;
            if (!readItem(item, error))
                return false;
            // The kind is compared as well, so a name /pdfmark or a string (pdfmark) does not
            // close the mark. The operator itself is not stored, which leaves the mark's kind as
            // the last item for take.
            if (item.kind == Item::Keyword && item.text == "pdfmark")
                return true;
            items.push_back(std::move(item));
        }
    }

    // Needs the position on a character that is neither blank nor the start of a comment, so
    // skipBlanks and an end check come first. The first character picks the token type; arrays
    // call this method again for their elements.
    bool readItem(Item &item, std::string &error)
    {
        const char c = m_text[m_pos];
        if (c == '/') {
            ++m_pos;
            item.kind = Item::Name;
            item.text = word();
            return true;
        }
        if (c == '(')
            return readLiteral(item, error);
        if (c == '<')
            return readHex(item, error);
        if (c == '[') {
            ++m_pos;
            item.kind = Item::Array;
            while (true) {
                skipBlanks();
                if (m_pos >= m_text.size()) {
                    error = "array without its end";
                    return false;
                }
                if (m_text[m_pos] == ']') {
                    ++m_pos;
                    return true;
                }
                Item inner;
                if (!readItem(inner, error))
                    return false;
                item.items.push_back(std::move(inner));
            }
        }
        // word() stops at these characters without moving, so they must be consumed here or run
        // would never get past them. Procedure braces thus come out as single tokens with their
        // contents flattened between them.
        if (c == ']' || c == ')' || c == '>' || c == '{' || c == '}') {
            ++m_pos;
            item.kind = Item::Keyword;
            item.text = std::string(1, c);
            return true;
        }
        item.text = word();
        // Any mix of digits, signs and points passes: -3 and 1.5 are numbers, while 1e5 stays a
        // keyword.
        const bool number = !item.text.empty()
            && item.text.find_first_not_of("+-.0123456789") == std::string::npos;
        item.kind = number ? Item::Number : Item::Keyword;
        return true;
    }

    // Parentheses may nest when balanced: (a(b)c) yields a(b)c, with depth going 1, 2, 1, 0.
    // Escaped ones are added to the text without touching depth.
    bool readLiteral(Item &item, std::string &error)
    {
        ++m_pos;
        item.kind = Item::String;
        int depth = 1;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '\\' && m_pos < m_text.size()) {
                c = m_text[m_pos++];
                switch (c) {
                case 'n': item.text += '\n'; break;
                case 'r': item.text += '\r'; break;
                case 't': item.text += '\t'; break;
                case 'b': item.text += '\b'; break;
                case 'f': item.text += '\f'; break;
                // A backslash before a line end continues the string on the next line and adds
                // nothing; CR LF counts as one line end.
                case '\r':
                    if (m_pos < m_text.size() && m_text[m_pos] == '\n')
                        ++m_pos;
                    break;
                case '\n': break;
                default:
                    if (c >= '0' && c <= '7') {
                        // Takes up to three octal digits: \101 goes 1, 8, 65 and gives A. Values
                        // above 255 keep their low eight bits, so \400 becomes a zero byte.
                        int value = c - '0';
                        for (int i = 0; i < 2 && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7';
                             ++i)
                            value = value * 8 + (m_text[m_pos++] - '0');
                        item.text += static_cast<char>(value & 0xFF);
                    } else {
                        item.text += c;
                    }
                }
                continue;
            }
            if (c == '(')
                ++depth;
            if (c == ')' && --depth == 0)
                return true;
            item.text += c;
        }
        error = "string without its end";
        return false;
    }

    // Pairs digits into bytes, with high holding the first digit of a pair, or -1 between pairs. A
    // character that is neither a digit nor a blank ends the loop and fails.
    bool readHex(Item &item, std::string &error)
    {
        ++m_pos;
        item.kind = Item::String;
        int high = -1;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '>') {
                // A missing last digit counts as zero: <414> gives the bytes 0x41 and 0x40.
                if (high >= 0)
                    item.text += static_cast<char>(high << 4);
                return true;
            }
            if (std::isspace(static_cast<unsigned char>(c)))
                continue;
            int value;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            else
                break;
            if (high < 0) {
                high = value;
            } else {
                item.text += static_cast<char>((high << 4) | value);
                high = -1;
            }
        }
        error = "bad hexadecimal string";
        return false;
    }

    // The mark's key-value pairs; its last item names its kind.
    static void take(const std::vector<Item> &items, PdfMarks &marks)
    {
        // A mark without a name at its end is ignored rather than reported, and so is a kind not
        // handled below.
        if (items.empty() || items.back().kind != Item::Name)
            return;
        const std::string &kind = items.back().text;
        std::map<std::string, const Item *> keys;
        // The last item is left out of the pairing: for /Count 2 /Page 5 /OUT the size is 5, so i
        // takes 0 and 2. A key without a value is dropped, and emplace keeps the first of repeated
        // keys. The map points into items, which must stay unchanged meanwhile.
        for (size_t i = 0; i + 1 < items.size() - 1; i += 2)
            if (items[i].kind == Item::Name)
                keys.emplace(items[i].text, &items[i + 1]);
        // Gives the fallback for an absent key or a value of another type; atoi cuts fractions, so
        // 2.7 becomes 2.
        auto number = [&keys](const char *key, int fallback) {
            auto found = keys.find(key);
            if (found == keys.end() || found->second->kind != Item::Number)
                return fallback;
            return std::atoi(found->second->text.c_str());
        };
        if (kind == "DOCINFO") {
            for (const auto &[key, value] : keys) {
                if (value->kind != Item::String)
                    continue;
                // The PDF information dictionary calls this key ModDate. A later DOCINFO mark
                // overwrites equal keys of an earlier one.
                marks.docInfo[key == "ModificationDate" ? std::string("ModDate") : key] = value->text;
            }
        } else if (kind == "DOCVIEW") {
            auto mode = keys.find("PageMode");
            if (mode != keys.end() && mode->second->kind == Item::Name)
                marks.pageMode = mode->second->text;
            marks.openPage = number("Page", 0);
        } else if (kind == "OUT") {
            OutlineEntry entry;
            // Zero makes the entry a leaf, and page 0 leaves it without a destination in
            // OutlineBuilder.
            entry.count = number("Count", 0);
            entry.page = number("Page", 0);
            auto title = keys.find("Title");
            if (title != keys.end() && title->second->kind == Item::String)
                entry.title = title->second->text;
            // Order is significant: OutlineBuilder derives the tree from the sequence of entries
            // and their counts.
            marks.outlines.push_back(std::move(entry));
        }
    }

    const std::string &m_text;
    // The next unread byte. It only moves forward, and each read method leaves it just past what
    // it took.
    size_t m_pos = 0;
};

}

// Clears both results first, so nothing from an earlier call remains.
bool parsePdfMarks(const std::string &text, PdfMarks &marks, std::string &error)
{
    marks = {};
    error.clear();
    return Reader(text).run(marks, error);
}

//----- writing with qpdf

namespace {

class ProgressRelay : public QPDFWriter::ProgressReporter {
public:
    explicit ProgressRelay(const Progress &progress) : m_progress(progress) {}
    void reportProgress(int percent) override
    {
        // The relay is registered even when the caller gave no progress function, so the test
        // belongs here.
        if (m_progress)
            m_progress(percent);
    }

private:
    // Refers to the caller's function, so the relay must not outlive the applyPdfMarks call that
    // makes it.
    const Progress &m_progress;
};

// page counts from 1 and is not checked here; callers must ensure it lies within 1 and
// pages.size().
QPDFObjectHandle destination(const std::vector<QPDFPageObjectHelper> &pages, int page)
{
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(pages[static_cast<size_t>(page - 1)].getObjectHandle());
    dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
    // Null for left, top and zoom tells a viewer to keep its current values.
    for (int i = 0; i < 3; ++i)
        dest.appendItem(QPDFObjectHandle::newNull());
    return dest;
}

// The outline tree of the pdfmark entries: an entry's count says how many
// of the entries that follow are its direct children (each with its own).
class OutlineBuilder {
public:
    OutlineBuilder(QPDF &pdf, const std::vector<OutlineEntry> &entries, const std::vector<QPDFPageObjectHelper> &pages,
                   std::vector<QPDFObjectHandle> &made)
        : m_pdf(pdf), m_entries(entries), m_pages(pages), m_made(made)
    {
    }

    void build(QPDFObjectHandle root)
    {
        QPDFObjectHandle outlines = make();
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        int visible = 0;
        // The number of entries is just an upper bound for the top level; the loop ends when
        // nested calls and this one have used them up.
        children(outlines, m_entries.size(), true, visible);
        if (visible > 0)
            outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(visible));
        root.replaceKey("/Outlines", outlines);
    }

private:
    // Registers the new object in the caller's list, since appendUpdate writes only what is listed
    // there. Handles share their object, so keys set later through the returned copy are written
    // too.
    QPDFObjectHandle make()
    {
        m_made.push_back(m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary()));
        return m_made.back();
    }

    // Makes up to `wanted` children of parent from the next entries; visible
    // gets the number of open descendants.
    void children(QPDFObjectHandle parent, size_t wanted, bool open, int &visible)
    {
        QPDFObjectHandle previous;
        bool first = true;
        for (size_t n = 0; n < wanted && m_next < m_entries.size(); ++n) {
            // The index advances before the recursion below, so an entry's children are the ones
            // right after it. With counts 2, 0, 0, 0 the first entry takes the second and third,
            // and the fourth becomes its sibling.
            const OutlineEntry &entry = m_entries[m_next++];
            QPDFObjectHandle item = make();
            item.replaceKey("/Title", QPDFObjectHandle::newString(entry.title));
            item.replaceKey("/Parent", parent);
            if (entry.page >= 1 && entry.page <= static_cast<int>(m_pages.size()))
                item.replaceKey("/Dest", destination(m_pages, entry.page));
            if (first) {
                parent.replaceKey("/First", item);
                first = false;
            } else {
                previous.replaceKey("/Next", item);
                item.replaceKey("/Prev", previous);
            }
            parent.replaceKey("/Last", item);
            previous = item;
            // For open entries with counts 2, 0, 0, 0 the first adds 1, its children add 2 and the
            // last adds 1, so the root's count is 4. With -2 in place of 2 it is 2.
            if (open)
                ++visible;
            // The sign tells only open from closed; the size is the number of children.
            const size_t count = static_cast<size_t>(entry.count < 0 ? -entry.count : entry.count);
            if (count > 0) {
                int inner = 0;
                const bool itemOpen = entry.count > 0;
                children(item, count, itemOpen, inner);
                // An open item counts its open descendants; a closed one the
                // negative number of its direct children.
                if (itemOpen) {
                    item.replaceKey("/Count", QPDFObjectHandle::newInteger(inner));
                    // Under a closed parent the inner entries are not shown, so they do not add to
                    // the ancestors' totals.
                    if (open)
                        visible += inner;
                } else {
                    item.replaceKey("/Count", QPDFObjectHandle::newInteger(-static_cast<long long>(count)));
                }
            }
        }
    }

    QPDF &m_pdf;
    const std::vector<OutlineEntry> &m_entries;
    const std::vector<QPDFPageObjectHelper> &m_pages;
    std::vector<QPDFObjectHandle> &m_made;
    // Shared by all levels of the recursion, so that each entry is used once. A builder therefore
    // serves a single build.
    size_t m_next = 0;
};

// The offset the last "startxref" of a PDF names, when a classic xref table
// stands there.
std::optional<size_t> classicXref(const std::string &bytes)
{
    // Accepts the keyword only in the last 1024 bytes: in a file of 5000 bytes it must start at
    // 3976 or later.
    const size_t tail = bytes.size() > 1024 ? bytes.size() - 1024 : 0;
    const size_t key = bytes.rfind("startxref");
    if (key == std::string::npos || key < tail)
        return std::nullopt;
    char *end = nullptr;
    const unsigned long long offset = std::strtoull(bytes.c_str() + key + 9, &end, 10);
    // The 9 is the length of the keyword. No digits, an offset past the end, or other content at
    // that offset, such as the object header of a cross-reference stream, all give no result.
    if (end == bytes.c_str() + key + 9 || offset >= bytes.size() || bytes.compare(offset, 4, "xref") != 0)
        return std::nullopt;
    return static_cast<size_t>(offset);
}

// Appends to bytes an update of their PDF that holds the given objects
// (changed or new), a cross-reference section for them and a trailer
// linked to the previous one. False, leaving bytes as they were, when the
// file's last section is not a plain xref table or the file is encrypted.
bool appendUpdate(std::string &bytes, QPDF &pdf, std::vector<QPDFObjectHandle> objects)
{
    const std::optional<size_t> previous = classicXref(bytes);
    QPDFObjectHandle oldTrailer = pdf.getTrailer();
    if (!previous || oldTrailer.hasKey("/XRefStm") || oldTrailer.hasKey("/Encrypt"))
        return false;
    if (objects.empty())
        return true;
    // Ascending object numbers let the table below form runs. Sorting must come before the offsets
    // are taken, as offsets[i] belongs to objects[i].
    std::sort(objects.begin(), objects.end(),
              [](const QPDFObjectHandle &a, const QPDFObjectHandle &b) { return a.getObjGen() < b.getObjGen(); });
    // The first object has to start on its own line, and this byte must be in place before offsets
    // are recorded: 1000 bytes ending in F put the object at 1001.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
        bytes += '\n';
    std::vector<size_t> offsets;
    int size = oldTrailer.getKey("/Size").isInteger() ? oldTrailer.getKey("/Size").getIntValueAsInt() : 0;
    for (QPDFObjectHandle &object : objects) {
        offsets.push_back(bytes.size());
        const QPDFObjGen id = object.getObjGen();
        bytes += std::to_string(id.getObj()) + " " + std::to_string(id.getGen()) + " obj\n";
        bytes += object.unparseResolved();
        bytes += "\nendobj\n";
        // The size is the highest object number plus one, over old and new objects: an old size of
        // 12 with new objects 12 to 14 gives 15.
        size = std::max(size, id.getObj() + 1);
    }
    const size_t xref = bytes.size();
    bytes += "xref\n";
    char entry[32];
    for (size_t i = 0; i < objects.size();) {
        // One subsection per run of consecutive numbers.
        size_t j = i + 1;
        // Objects 3, 12 and 13 give two subsections, headed 3 1 and 12 2.
        while (j < objects.size() && objects[j].getObjectID() == objects[j - 1].getObjectID() + 1)
            ++j;
        bytes += std::to_string(objects[i].getObjectID()) + " " + std::to_string(j - i) + "\n";
        for (; i < j; ++i) {
            // Each entry must be exactly 20 bytes, line end included, because PDF readers find
            // entries by multiplying; hence the padding and the two-byte CR LF.
            std::snprintf(entry, sizeof entry, "%010zu %05d n\r\n", offsets[i], objects[i].getGeneration());
            bytes += entry;
        }
    }
    QPDFObjectHandle trailer = QPDFObjectHandle::newDictionary();
    // The other keys, such as /Root and an /Info added by applyPdfMarks, carry over, since readers
    // start from the newest trailer. /Prev leads them to the older table for objects not rewritten
    // here.
    for (const std::string &key : oldTrailer.getKeys())
        if (key != "/Prev" && key != "/Size")
            trailer.replaceKey(key, oldTrailer.getKey(key));
    trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(size));
    trailer.replaceKey("/Prev", QPDFObjectHandle::newInteger(static_cast<long long>(*previous)));
    bytes += "trailer\n" + trailer.unparse() + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return true;
}

}

bool applyPdfMarks(const std::string &input, const PdfMarks &marks, const std::string &output,
                   const Progress &progress, std::string &error, MarksFailure *failure)
{
    error.clear();
    // Set in advance so that each early return and each exception reports Input; only the write of
    // the output and the final success change it.
    if (failure)
        *failure = MarksFailure::Input;
    try {
        // Read whole: the reader's many small seeks cost more in a file.
        std::string bytes;
        if (!files::readAll(input, bytes)) {
            error = input + ": " + std::strerror(errno);
            return false;
        }
        QPDF pdf;
        // Warnings are no longer printed but are still recorded, which the anyWarnings test
        // further down relies on.
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(input.c_str(), bytes.data(), bytes.size());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();

        // The changed and new objects, for an update appended to the file.
        std::vector<QPDFObjectHandle> changed;
        if (!marks.docInfo.empty()) {
            QPDFObjectHandle trailer = pdf.getTrailer();
            QPDFObjectHandle info = trailer.getKey("/Info");
            // A PDF need not have an information dictionary. The new one is linked from the
            // trailer, which appendUpdate copies.
            if (!info.isDictionary()) {
                info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                trailer.replaceKey("/Info", info);
            }
            // Reader stores names without their slash, while qpdf expects it. Existing keys not
            // named in the marks stay.
            for (const auto &[key, value] : marks.docInfo)
                info.replaceKey("/" + key, QPDFObjectHandle::newString(value));
            if (info.isIndirect())
                changed.push_back(info);
        }
        QPDFObjectHandle root = pdf.getRoot();
        // The root is listed once whichever marks touch it, as a second listing would write it
        // twice. The edits below still count, because the listed handle shares the object.
        if (!marks.pageMode.empty() || marks.openPage != 0 || !marks.outlines.empty())
            changed.push_back(root);
        if (!marks.pageMode.empty())
            root.replaceKey("/PageMode", QPDFObjectHandle::newName("/" + marks.pageMode));
        // A page outside the document sets no open action, and the test also keeps destination
        // within its vector.
        if (marks.openPage >= 1 && marks.openPage <= static_cast<int>(pages.size()))
            root.replaceKey("/OpenAction", destination(pages, marks.openPage));
        if (!marks.outlines.empty())
            OutlineBuilder(pdf, marks.outlines, pages, changed).build(root);

        // The pages stay as written, with the update after them; a file the
        // reader had to repair, or one with cross-reference streams, is
        // written anew.
        const bool appended = !pdf.anyWarnings() && appendUpdate(bytes, pdf, changed);
        // Declared outside the branch because data points into it until the file has been written.
        std::shared_ptr<Buffer> buffer;
        if (!appended) {
            QPDFWriter writer(pdf);
            writer.setOutputMemory();
            // Qt writes one object per font, glyph set and page resource;
            // object streams pack them.
            writer.setObjectStreamMode(qpdf_o_generate);
            writer.registerProgressReporter(std::make_shared<ProgressRelay>(progress));
            writer.write();
            buffer = writer.getBufferSharedPointer();
        } else if (progress) {
            // No writer runs on this path to report progress, so the caller gets the final value
            // directly.
            progress(100);
        }
        const void *data = appended ? static_cast<const void *>(bytes.data()) : buffer->getBuffer();
        const size_t size = appended ? bytes.size() : buffer->getSize();
        // The temporary name lies in the output's own folder, so both names are on the same file
        // system.
        if (!files::replaceFile(output, files::folderOf(output) + "/.orvinpdf-XXXXXX", data, size, files::creationMode(),
                                false)) {
            if (failure)
                *failure = MarksFailure::Output;
            error = output + ": " + std::strerror(errno);
            return false;
        }
        if (failure)
            *failure = MarksFailure::None;
        return true;
    } catch (const std::exception &e) {
        // qpdf reports unreadable files by exceptions derived from std::exception; failure still
        // holds the Input set at the start.
        error = e.what();
        return false;
    }
}

//----- work files

WorkFolder::WorkFolder(const std::string &prefix)
{
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string base = tmp && *tmp ? tmp : "/tmp";
    if (base.back() != '/')
        base += '/';
    std::string pattern = base + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters inside pattern, so the name is copied after the call.
    // On failure the path stays empty, which stands for having no folder.
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

WorkFolder::~WorkFolder()
{
    // Does nothing after a successful remove, and tries again after a failed one.
    remove();
}

// Joins names only; it neither creates the file nor checks that the folder exists.
std::string WorkFolder::file(const std::string &name) const
{
    return m_path + "/" + name;
}

// May be called repeatedly. It returns true once no folder is left, and false when rmdir fails,
// for example because an entry could not be unlinked.
bool WorkFolder::remove()
{
    if (m_path.empty())
        return true;
    // Only the plain files put here are removed: the folder has no others.
    if (DIR *dir = ::opendir(m_path.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink(file(name).c_str());
        }
        ::closedir(dir);
    }
    // A folder already deleted by someone else counts as removed. On other errors the path is kept
    // for a later attempt.
    if (::rmdir(m_path.c_str()) != 0 && errno != ENOENT)
        return false;
    m_path.clear();
    return true;
}

}
