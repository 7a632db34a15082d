/*
 * Keeps each registry hive as a tree in memory and answers reads from it while the stamp of the
 * hive file stays the same. Key methods split their path and hand a function to withTree for
 * reading or to modify for writing, and fresh loads the tree first if the file changed. Outside a
 * batch, modify takes the file's lock, applies the change and rewrites the whole file; inside one
 * it queues the change until a flush merges the queue into the file's content of that moment. One
 * mutex guards the shared State and is taken before the file lock.
 */
#include "platform/registry/Registry.h"

#include "platform/files/Files.h"
#include "platform/sjis/Sjis.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {

namespace {

constexpr const char kHeader[] = "ORVIN-REGISTRY 1";

//----- the key tree

struct Node {
    // The spelling the key was created with; the root's stays empty.
    std::string name;
    // Kept in file order, so a lookup is a scan with namesEqual and two names that differ in ASCII
    // case alone count as one.
    std::vector<std::pair<std::string, Value>> values;
    // Held by pointer, so a Node * still leads to its key after the vector grows for a new
    // sibling.
    std::vector<std::unique_ptr<Node>> children;
};

bool namesEqual(std::string_view a, std::string_view b)
{
    return sjis::equalsIgnoringAsciiCase(a, b);
}

Node *child(Node *node, std::string_view name)
{
    for (auto &c : node->children)
        if (namesEqual(c->name, name))
            return c.get();
    return nullptr;
}

// Goes down one level per part and stops at the first missing one. An empty list gives the root,
// which is why Key::open turns away paths without parts beforehand.
Node *find(Node *root, const std::vector<std::string> &parts)
{
    Node *node = root;
    for (const std::string &p : parts) {
        node = child(node, p);
        if (!node)
            return nullptr;
    }
    return node;
}

// Like find, but adds the missing levels. A key that is already there keeps its spelling and
// values, so a hive file may name a key twice, or a child before its parent, and still yield one
// node.
Node *make(Node *root, const std::vector<std::string> &parts)
{
    Node *node = root;
    for (const std::string &p : parts) {
        Node *next = child(node, p);
        if (!next) {
            node->children.push_back(std::make_unique<Node>());
            next = node->children.back().get();
            next->name = p;
        }
        node = next;
    }
    return node;
}

// The pointer leads into the vector and holds only until a value is added or erased, so queryValue
// copies the value while it still has the mutex.
Value *findValue(Node *node, std::string_view name)
{
    for (auto &v : node->values)
        if (namesEqual(v.first, name))
            return &v.second;
    return nullptr;
}

//----- the hive file

bool mustEscape(unsigned char c)
{
    // Everything outside printable ASCII, plus the characters that give a hive line its structure.
    // "%" has to be among them, or unescape could not tell a literal one from an escape.
    return c <= 0x20 || c >= 0x7F || c == '%' || c == '[' || c == ']' || c == '=' || c == '\\' || c == ':';
}

// Works byte by byte, so a double-byte character becomes two escapes: the bytes 0x95 0x5C give
// "%95%5C", and "A B" gives "A%20B".
std::string escape(std::string_view s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (mustEscape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// On false, out holds the part decoded so far and must not be used.
bool unescape(std::string_view s, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow: in "A%4" i is 1 and 3 >= 3 rejects it, while in "A%41" 3 >= 4
        // lets it pass.
        if (i + 2 >= s.size())
            return false;
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Reads the digits in pairs, so an odd count is an error; empty input is valid and gives empty
// data.
bool unhex(std::string_view s, std::string &out)
{
    out.clear();
    if (s.size() % 2)
        return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

std::string toHex(std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

struct HiveData {
    Node root;
    bool damaged = false;
};

// Reads the hive; a line that cannot be read marks it damaged, so that no
// write replaces what could not be understood.
void parseHive(const std::string &bytes, HiveData &hive)
{
    Node *current = nullptr;
    size_t pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        std::string_view line(bytes.data() + pos, (nl == std::string::npos ? bytes.size() : nl) - pos);
        pos = nl == std::string::npos ? bytes.size() : nl + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false;
            // Without the exact header nothing of the file is interpreted, and the damaged mark
            // keeps modify and saveLocked from replacing it.
            if (line != kHeader) {
                hive.damaged = true;
                return;
            }
            continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            std::vector<std::string> parts;
            std::string_view body = line.substr(1, line.size() - 2);
            bool ok = true;
            while (!body.empty()) {
                // A plain search for the separator is enough here: escape writes a backslash
                // inside a name, trail bytes included, as "%5C".
                size_t sep = body.find('\\');
                std::string part;
                // The running ok skips further decoding after the first bad part, while the loop
                // still consumes the rest of the line.
                ok = ok && unescape(body.substr(0, sep), part) && !part.empty();
                parts.push_back(part);
                body = sep == std::string_view::npos ? std::string_view{} : body.substr(sep + 1);
            }
            if (!ok) {
                hive.damaged = true;
                // Without this, the values below an unreadable key line would land in the key
                // before it.
                current = nullptr;
                continue;
            }
            // A repeated key line leads back to the same node, so its values join the earlier
            // ones.
            current = make(&hive.root, parts);
            continue;
        }
        // A value line is name=type:hex. For "n=4:01000000", eq is 1 and colon is 3, which leaves
        // "4" as the type and four bytes of data. With no "=" colon becomes npos too, and the
        // check below rejects the line before it is cut up.
        size_t eq = line.find('=');
        size_t colon = eq == std::string_view::npos ? eq : line.find(':', eq);
        std::string name, data;
        char *end = nullptr;
        std::string typeText(colon == std::string_view::npos ? std::string_view{} : line.substr(eq + 1, colon - eq - 1));
        // The end pointer shows whether the whole text was a number: "4x" stops at the "x" and is
        // rejected below.
        unsigned long type = std::strtoul(typeText.c_str(), &end, 10);
        if (!current || colon == std::string_view::npos || typeText.empty() || *end != '\0'
            || !unescape(line.substr(0, eq), name) || !unhex(line.substr(colon + 1), data)) {
            hive.damaged = true;
            continue;
        }
        // The first of duplicate values wins; later ones are dropped without marking the hive
        // damaged.
        if (!findValue(current, name))
            current->values.emplace_back(name, Value{static_cast<ValueType>(type), data});
    }
}

// Writes a key before its children, and writes its line even if it has no values, since an empty
// key would otherwise vanish at the next load. The path handed down is already escaped. A key "A"
// with a child "B C" gives "[A]" and then "[A\B%20C]".
void serialiseNode(const Node &node, const std::string &path, std::string &out)
{
    if (!path.empty()) {
        out += "[" + path + "]\r\n";
        for (const auto &v : node.values)
            out += escape(v.first) + "=" + std::to_string(static_cast<uint32_t>(v.second.type)) + ":"
                + toHex(v.second.data) + "\r\n";
    }
    for (const auto &c : node.children)
        serialiseNode(*c, path.empty() ? escape(c->name) : path + "\\" + escape(c->name), out);
}

std::string configHome()
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// Creates the folders above file from the outermost inwards by calling itself for the parent.
// Something other than a folder in the way gives false.
bool makeFolders(const std::string &file)
{
    size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    std::string folder = file.substr(0, slash);
    struct stat st{};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!makeFolders(folder))
        return false;
    // EEXIST counts as success because another process may have created the folder since the stat
    // above.
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

bool writeAll(const std::string &file, const std::string &bytes)
{
    // A new hive is private to its user.
    struct stat st{};
    // Replacing makes a new file, so the old one's permission bits are carried over; the mask
    // removes the file type bits of st_mode.
    const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    return files::replaceFile(file, file + ".XXXXXX", bytes.data(), bytes.size(), mode, false);
}

//----- the hives in memory

// What tells one content of a hive file from another: every write of a
// hive makes a new file, and an edit in place changes its size or times.
struct Stamp {
    // A missing file gives the default stamp, so two looks at a missing file compare equal and a
    // hive without a file is not loaded again and again.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0; // nanoseconds
    long long changed = 0;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const std::string &file)
{
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0)
        return {};
    auto ns = [](const timespec &t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    return {true, st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

using Change = std::function<bool(Node &)>;

// One hive file as this process sees it: the file's tree with the changes
// not yet written applied to it.
struct HiveState {
    // False forces the next access to load the file, whatever the stamp says.
    bool loaded = false;
    Stamp stamp;
    HiveData view;
    // Changes already visible in view but not yet in the file, in the order they were made; replay
    // depends on that order.
    std::vector<Change> pending;
};

bool saveLocked(const std::string &file, HiveState &hive);
bool flushHive(const std::string &file, HiveState &hive);

struct State {
    std::recursive_mutex mutex;
    std::map<std::string, HiveState> hives;
    // Counts the open batches of the whole process, so a batch on one thread also holds back
    // changes made on others.
    int batchDepth = 0;
    // True while a timer is waiting, so many changes in one batch start a single timer.
    bool flushQueued = false;
    FileCounts counts;

    // Writes what the open batches still hold.
    bool flush()
    {
        bool ok = true;
        // flushHive stands before "&& ok" so that a failure with one hive does not keep the next
        // from being written.
        for (auto &[file, hive] : hives)
            if (!hive.pending.empty())
                ok = flushHive(file, hive) && ok;
        return ok;
    }
    ~State() { flush(); }
};

State &state()
{
    static State s;
    return s;
}

// Applies the pending changes again; those that no longer apply (their key
// went meanwhile) are dropped.
void replay(HiveState &hive)
{
    // Each change runs on the tree its predecessors left, so a value set in a key created earlier
    // in the same batch finds its key again.
    std::vector<Change> kept;
    for (Change &c : hive.pending)
        if (c(hive.view.root))
            kept.push_back(std::move(c));
    hive.pending.swap(kept);
}

void load(const std::string &file, HiveState &hive)
{
    // Drops the old tree with the unwritten changes in it; the replay at the end brings those back
    // from pending.
    hive.view = HiveData{};
    // The stamp before the bytes: a file replaced in between is read again
    // next time rather than kept under the new file's stamp.
    hive.stamp = stampOf(file);
    hive.loaded = true;
    std::string bytes;
    if (hive.stamp.exists) {
        ++state().counts.reads;
        // An empty file counts as an empty hive, not as a damaged one, although it has no header.
        if (files::readAll(file, bytes) && !bytes.empty())
            parseHive(bytes, hive.view);
    }
    replay(hive);
}

// The hive of file, read again when the file changed since.
HiveState &fresh(const std::string &file)
{
    // The first access creates the entry. A std::map keeps its elements in place, so the reference
    // stays good when another hive is added.
    HiveState &hive = state().hives[file];
    if (!hive.loaded || stampOf(file) != hive.stamp)
        load(file, hive);
    return hive;
}

// Runs f on the current tree of the hive.
template <typename F>
auto withTree(Hive which, F f)
{
    // f runs under the mutex and has to return copies, because a later load frees the nodes its
    // pointers lead to.
    std::lock_guard<std::recursive_mutex> guard(state().mutex);
    return f(fresh(hiveFile(which)).view.root);
}

// Writes the hive with its pending changes merged into the file's present
// content. The caller holds the state's mutex and the file's lock.
bool saveLocked(const std::string &file, HiveState &hive)
{
    // Another process may have written since the last read, which is likely for a batch that ran
    // without the file lock. Loading again takes in its content and replays pending on top.
    if (!hive.loaded || stampOf(file) != hive.stamp)
        load(file, hive);
    bool ok = false;
    if (hive.view.damaged) {
        qWarning("registry file %s cannot be read; it is left unchanged", file.c_str());
    } else {
        std::string out = std::string(kHeader) + "\r\n";
        serialiseNode(hive.view.root, {}, out);
        ok = writeAll(file, out);
        if (ok)
            ++state().counts.writes;
    }
    // The queue is emptied on failure as well, so a change that could not be written is not tried
    // again by a later flush.
    hive.pending.clear();
    // Taking the stamp of the file just written keeps the next read from loading this process's
    // own output.
    if (ok)
        hive.stamp = stampOf(file);
    else
        hive.loaded = false; // what could not be written is forgotten
    return ok;
}

bool flushHive(const std::string &file, HiveState &hive)
{
    const files::ExclusiveLock lock(file + ".lock", true);
    // Without the lock the held changes are given up, and the view that shows them is loaded anew
    // at the next access.
    if (!lock.held()) {
        hive.pending.clear();
        hive.loaded = false;
        return false;
    }
    return saveLocked(file, hive);
}

// Runs change on the hive and saves the result when change returns true,
// under the file's exclusive lock; inside a batch the change is kept and
// written when the batch ends. False when the hive is damaged, not
// writable, or the change failed.
bool modify(Hive which, Change change)
{
    const std::string file = hiveFile(which);
    if (!makeFolders(file))
        return false;
    struct stat st{};
    // Replacing a file takes rights on its folder, not on the file, so write protection of the
    // hive has to be checked separately.
    if (::stat(file.c_str(), &st) == 0 && ::access(file.c_str(), W_OK) != 0)
        return false;
    State &s = state();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    // The lock every writer of the hive takes, other processes among them.
    std::optional<files::ExclusiveLock> lock;
    // Inside a batch no file lock is taken, since it would shut out other processes for as long as
    // the batch is open; flushHive takes it for the write.
    if (s.batchDepth == 0) {
        lock.emplace(file + ".lock", true);
        if (!lock->held())
            return false;
    }
    // Outside a batch the file lock is already held here, so no writer that honours it can come
    // between this read and the save.
    HiveState &hive = fresh(file);
    if (hive.view.damaged) {
        qWarning("registry file %s cannot be read; it is left unchanged", file.c_str());
        return false;
    }
    // A change that returns false must leave the tree as it was, because nothing is undone here.
    // It may also run a second time in replay, so it captures its arguments by value.
    if (!change(hive.view.root))
        return false;
    // Queued outside a batch too: if saveLocked has to load the file again, the change is replayed
    // instead of lost.
    hive.pending.push_back(std::move(change));
    if (s.batchDepth == 0)
        return saveLocked(file, hive);
    // Any event loop that runs before the batch ends (a dialog the command
    // opened) writes what it holds.
    QCoreApplication *app = QCoreApplication::instance();
    // The timer belongs to the application's thread. Changes from other threads wait for the
    // batch's end, an explicit flush or a timer already queued.
    if (!s.flushQueued && app && QThread::currentThread() == app->thread()) {
        s.flushQueued = true;
        QTimer::singleShot(0, app, [] {
            State &current = state();
            std::lock_guard<std::recursive_mutex> locked(current.mutex);
            current.flushQueued = false;
            current.flush();
        });
    }
    return true;
}

std::string joinPath(const std::string &base, std::string_view sub)
{
    if (base.empty())
        return std::string(sub);
    if (sub.empty())
        return base;
    return base + "\\" + std::string(sub);
}

} // namespace

// Steps by whole characters, so the 0x5C in the pair 0x95 0x5C stays in its name. Leading,
// trailing and doubled separators leave no empty parts: "\A\\B\" gives "A" and "B".
std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < path.size();) {
        size_t n = sjis::charLength(path, i);
        if (n == 1 && path[i] == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part.append(path.substr(i, n));
        }
        i += n;
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

std::string hiveFile(Hive hive)
{
    // Read at every call, so a changed variable leads to another file, which has its own entry in
    // State::hives.
    const char *over = std::getenv(hive == Hive::CurrentUser ? "ORVIN_REGISTRY_USER" : "ORVIN_REGISTRY_MACHINE");
    if (over && *over)
        return over;
    if (hive == Hive::CurrentUser)
        return configHome() + "/orvin/registry/current-user.reg";
    return "/etc/orvin/registry/local-machine.reg";
}

Batch::Batch()
{
    std::lock_guard<std::recursive_mutex> guard(state().mutex);
    ++state().batchDepth;
}

Batch::~Batch()
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    // Inner batches only lower the count. The result of the write is lost here; a caller that
    // needs it calls flush() before the batch ends.
    if (--s.batchDepth == 0)
        s.flush();
}

bool flush()
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    return s.flush();
}

FileCounts fileCounts()
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    return s.counts;
}

bool keyExists(Hive hive, std::string_view path)
{
    return Key::open(hive, path).isValid();
}

Key::Key(Hive hive, std::string path, Access access)
    : m_hive(hive), m_path(std::move(path)), m_access(access), m_valid(true)
{
}

Key Key::open(Hive which, std::string_view path, Access access)
{
    // A path without parts would mean the root, which cannot be opened as a key.
    std::vector<std::string> parts = splitPath(path);
    if (parts.empty() || !withTree(which, [&](Node &root) { return find(&root, parts) != nullptr; }))
        return {};
    return Key(which, std::string(path), access);
}

Key Key::create(Hive which, std::string_view path)
{
    std::vector<std::string> parts = splitPath(path);
    if (parts.empty())
        return {};
    // An existing key is returned without touching the file. Its Write access is no proof that the
    // hive can be written; that shows in the result of the first write.
    if (keyExists(which, path))
        return Key(which, std::string(path), Access::Write);
    bool ok = modify(which, [parts](Node &root) {
        make(&root, parts);
        return true;
    });
    return ok ? Key(which, std::string(path), Access::Write) : Key();
}

Key Key::openSubKey(std::string_view subPath, Access access) const
{
    if (!m_valid)
        return {};
    return open(m_hive, joinPath(m_path, subPath), access);
}

Key Key::createSubKey(std::string_view subPath) const
{
    // Checks that this key still exists, since create would otherwise bring a deleted parent back
    // to life.
    if (!isWritable() || !open(m_hive, m_path).isValid())
        return {};
    return create(m_hive, joinPath(m_path, subPath));
}

bool Key::deleteSubKey(std::string_view subPath) const
{
    // A subpath such as "" or "\" would name this key itself, so it is refused.
    if (!isWritable() || splitPath(subPath).empty())
        return false;
    std::vector<std::string> parentParts = splitPath(m_path);
    std::vector<std::string> parts = splitPath(joinPath(m_path, subPath));
    return modify(m_hive, [parentParts, parts](Node &root) {
        // Fails if this key itself has gone. The walk below then finds the direct parent: for the
        // key "A" and the subpath "B\C" up is A, B and "C" is erased from it.
        if (!find(&root, parentParts))
            return false;
        std::vector<std::string> up(parts.begin(), parts.end() - 1);
        Node *parent = find(&root, up);
        if (!parent)
            return false;
        for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
            if (namesEqual((*it)->name, parts.back())) {
                // Erasing the pointer frees the node and everything below it. The iterator is
                // invalid afterwards, hence the immediate return.
                parent->children.erase(it);
                return true;
            }
        }
        return false;
    });
}

std::optional<Value> Key::queryValue(std::string_view name) const
{
    if (!m_valid)
        return std::nullopt;
    const std::vector<std::string> parts = splitPath(m_path);
    return withTree(m_hive, [&](Node &root) -> std::optional<Value> {
        Node *node = find(&root, parts);
        Value *v = node ? findValue(node, name) : nullptr;
        return v ? std::optional<Value>(*v) : std::nullopt;
    });
}

bool Key::setValue(std::string_view name, const Value &value) const
{
    if (!isWritable())
        return false;
    std::vector<std::string> parts = splitPath(m_path);
    return modify(m_hive, [parts, name = std::string(name), value](Node &root) {
        Node *node = find(&root, parts);
        if (!node)
            return false;
        // An existing value is overwritten in place and so keeps its position and the spelling of
        // its name.
        if (Value *v = findValue(node, name))
            *v = value;
        else
            node->values.emplace_back(name, value);
        return true;
    });
}

bool Key::deleteValue(std::string_view name) const
{
    if (!isWritable())
        return false;
    std::vector<std::string> parts = splitPath(m_path);
    return modify(m_hive, [parts, name = std::string(name)](Node &root) {
        Node *node = find(&root, parts);
        if (!node)
            return false;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (namesEqual(it->first, name)) {
                node->values.erase(it);
                return true;
            }
        }
        // False for a missing value also means that modify queues and writes nothing.
        return false;
    });
}

std::vector<std::string> Key::subKeyNames() const
{
    std::vector<std::string> names;
    if (!m_valid)
        return names;
    const std::vector<std::string> parts = splitPath(m_path);
    // Gives direct children only, in file order; a key deleted meanwhile gives an empty list, the
    // same as a key without children.
    withTree(m_hive, [&](Node &root) {
        if (Node *node = find(&root, parts))
            for (const auto &c : node->children)
                names.push_back(c->name);
    });
    return names;
}

std::vector<std::string> Key::valueNames() const
{
    std::vector<std::string> names;
    if (!m_valid)
        return names;
    const std::vector<std::string> parts = splitPath(m_path);
    withTree(m_hive, [&](Node &root) {
        if (Node *node = find(&root, parts))
            for (const auto &v : node->values)
                names.push_back(v.first);
    });
    return names;
}

bool Key::setString(std::string_view name, std::string_view text) const
{
    std::string data(text);
    // The zero is part of the stored data: "AB" is kept as three bytes and appears in the file as
    // "1:414200".
    data.push_back('\0');
    return setValue(name, Value{ValueType::String, data});
}

bool Key::setDword(std::string_view name, uint32_t value) const
{
    std::string data(4, '\0');
    // Lowest byte first, whatever the machine's byte order: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return setValue(name, Value{ValueType::Dword, data});
}

std::optional<std::string> Key::queryString(std::string_view name) const
{
    std::optional<Value> v = queryValue(name);
    if (!v)
        return std::nullopt;
    size_t zero = v->data.find('\0');
    return zero == std::string::npos ? v->data : v->data.substr(0, zero);
}

std::optional<uint32_t> Key::queryDword(std::string_view name) const
{
    std::optional<Value> v = queryValue(name);
    if (!v || v->data.size() != 4)
        return std::nullopt;
    uint32_t r = 0;
    // Starts at the highest byte and shifts it up. The cast to unsigned char keeps a byte of 0x80
    // or more from being sign-extended over the bytes already read.
    for (int i = 3; i >= 0; --i)
        r = (r << 8) | static_cast<unsigned char>(v->data[static_cast<size_t>(i)]);
    return r;
}

}
