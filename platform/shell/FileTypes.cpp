/*
 * Registers file types and their viewer with a freedesktop.org desktop for the current user, and
 * opens files or URLs through xdg-open. writeViewerAssociation drives the registration: it writes
 * the desktop entry, then for each wanted type installs a MIME package and makes the entry the
 * default, and for each unwanted type takes the entry out of the defaults. Files go under the
 * user's data and config folders, while xdg-mime and update-mime-database do the rest. No state is
 * kept between calls.
 */
#include "platform/shell/FileTypes.h"

#include "platform/files/Files.h"
#include "platform/shell/RunTool.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace platform::shell {

namespace {

std::string u8s(const char8_t *utf8)
{
    return std::string(reinterpret_cast<const char *>(utf8));
}

QString q(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Only an absolute path in the variable counts; otherwise the folder under the home directory is
// used. cleanPath removes a trailing slash, so callers can append "/" and a name.
std::string envFolder(const char *variable, const char *fallbackUnderHome)
{
    const char *value = std::getenv(variable);
    if (value && value[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(value)).toStdString();
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome)).toStdString();
}

bool writeText(const std::string &path, const std::string &text)
{
    // The folders may not exist yet in a new user account, so they are created before the file is
    // replaced.
    const QString folder = QFileInfo(q(path)).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return files::replaceFile(path, path + ".XXXXXX", text.data(), text.size(), files::creationMode(), false);
}

// Escapes the double quote as well, because most of the texts end up inside attribute values.
std::string xmlEscaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A value of a desktop entry: newlines and backslashes escaped.
std::string entryValue(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// An argument of an Exec line: quoted, with the characters the desktop
// entry rules reserve escaped, and "%" doubled.
std::string execArgument(const std::string &argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        // These four keep a special meaning inside double quotes in an Exec line, so each gets a
        // backslash, which entryValue then doubles: "a$b" ends up as "a\\$b" within its quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single "%" would start a field code such as %f; "100%" becomes "100%%".
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The escape rules of a value apply on top of the quoting.
    return entryValue(quoted);
}

// Only the program is quoted. The arguments go in as they are and so must be plain words such as
// "-p". %f stands outside the quotes, where the desktop replaces it with one file name.
std::string execLine(const std::string &program, const std::vector<std::string> &arguments)
{
    std::string line = execArgument(program);
    for (const std::string &a : arguments)
        line += " " + a;
    return line + " %f";
}

}

std::string userDataFolder()
{
    return envFolder("XDG_DATA_HOME", ".local/share");
}

std::string userConfigFolder()
{
    return envFolder("XDG_CONFIG_HOME", ".config");
}

// Empty when the tool fails or no default is set. Only the first line of the output counts,
// without its line end.
std::string defaultEntryFor(const std::string &mimeType)
{
    QString output;
    if (!runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), q(mimeType)},
                 &output, nullptr))
        return std::string();
    return output.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

bool installFileType(const FileType &type, const std::string &packageName)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + xmlEscaped(type.mimeType) + "\">\n";
    xml += "    <comment>" + xmlEscaped(type.comment) + "</comment>\n";
    // Optional elements are left out when empty.
    if (!type.subClassOf.empty())
        xml += "    <sub-class-of type=\"" + xmlEscaped(type.subClassOf) + "\"/>\n";
    for (const std::string &glob : type.globs)
        xml += "    <glob pattern=\"" + xmlEscaped(glob) + "\"/>\n";
    // The offset is fixed, so magic has to be text found two bytes into the file.
    if (!type.magic.empty())
        xml += "    <magic priority=\"40\">\n      <match type=\"string\" offset=\"2\" value=\"" +
               xmlEscaped(type.magic) + "\"/>\n    </magic>\n";
    xml += "  </mime-type>\n</mime-info>\n";
    const std::string mimeFolder = userDataFolder() + "/mime";
    // The package has to be on disk first, because update-mime-database builds its database from
    // the packages folder.
    if (!writeText(mimeFolder + "/packages/" + packageName + ".xml", xml))
        return false;
    return runTool(QStringLiteral("update-mime-database"), {q(mimeFolder)}, nullptr, nullptr, 30000);
}

bool writeDesktopEntry(const DesktopEntry &entry, const std::vector<std::string> &mimeTypes)
{
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + entryValue(entry.name) + "\n";
    text += "Exec=" + execLine(entry.program, {}) + "\n";
    if (!entry.icon.empty())
        text += "Icon=" + entryValue(entry.icon) + "\n";
    // NoDisplay keeps the entry out of the menus while it can still serve as a handler for its
    // types.
    text += "NoDisplay=true\nTerminal=false\n";
    // With no types this leaves an empty list, so an entry that stays on disk no longer claims
    // any.
    text += "MimeType=";
    for (const std::string &m : mimeTypes)
        text += m + ";";
    text += "\n";
    // The ids listed here must match the group names written below, or the desktop finds no action
    // for them.
    if (!entry.actions.empty()) {
        text += "Actions=";
        for (const DesktopEntry::Action &a : entry.actions)
            text += a.id + ";";
        text += "\n";
    }
    for (const DesktopEntry::Action &a : entry.actions) {
        text += "\n[Desktop Action " + a.id + "]\n";
        text += "Name=" + entryValue(a.name) + "\n";
        text += "Exec=" + execLine(entry.program, a.arguments) + "\n";
    }
    return writeText(userDataFolder() + "/applications/" + entry.id, text);
}

bool makeDefault(const std::string &entryId, const std::string &mimeType)
{
    // The tool's success alone is not enough: the default is asked for again, and the result is
    // true only if it now names this entry.
    if (!runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), q(entryId), q(mimeType)}, nullptr, nullptr))
        return false;
    return defaultEntryFor(mimeType) == entryId;
}

// Copies mimeapps.list line by line and alters only the default of this type, and only if entryId
// comes first in its list. A file that cannot be read, or one with nothing to change, counts as
// success and is not written.
bool removeDefault(const std::string &entryId, const std::string &mimeType)
{
    const std::string path = userConfigFolder() + "/mimeapps.list";
    std::string bytes;
    if (!files::readAll(path, bytes))
        return true;
    std::string out;
    bool inDefaults = false;
    bool changed = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        // Other groups, such as the added associations, can hold the same "type=" lines and must
        // stay as they are.
        if (!line.empty() && line[0] == '[')
            inDefaults = line.rfind("[Default Applications]", 0) == 0;
        const std::string prefix = mimeType + "=";
        if (inDefaults && line.rfind(prefix, 0) == 0) {
            // The first entry of the list is the default; only ours goes.
            std::string list = line.substr(prefix.size());
            const size_t semicolon = list.find(';');
            const std::string first = list.substr(0, semicolon);
            if (first == entryId) {
                // The next program in the list moves up: "ours.desktop;other.desktop;" becomes
                // "other.desktop;". If nothing is left, the whole line goes.
                std::string rest = semicolon == std::string::npos ? std::string() : list.substr(semicolon + 1);
                changed = true;
                if (rest.empty() || rest == ";")
                    continue;
                line = prefix + rest;
            }
        }
        out += line;
        out += '\n';
    }
    if (!changed)
        return true;
    return writeText(path, out);
}

bool writeViewerAssociation(const std::string &program, bool source, bool binary, const std::string &icon)
{
    DesktopEntry entry;
    entry.id = kViewerDesktopId;
    entry.name = "Orvin";
    entry.program = program;
    entry.icon = icon;
    // The action ids and switches belong together: "print" runs the program with -p and "printto"
    // with -pt, each followed by the file.
    entry.actions = {{"print", u8s(u8"印刷"), {"-p"}},
                     {"printto", u8s(u8"プリンタを指定して印刷"), {"-pt"}}};
    struct Type {
        FileType type;
        const char *package;
        bool wanted;
    };
    // An LHA archive: its method mark "-lh" follows the two header bytes.
    const Type types[] = {{{kViewerSourceType, u8s(u8"Orvinｿｰｽ"), {"*.out", "*.OUT"}, {}, "text/plain"},
                           "orvin-source", source},
                          {{kViewerBinaryType, u8s(u8"Orvin文書"), {"*.RKB"}, "-lh", "application/x-lha"},
                           "orvin-binary", binary}};

    bool failed = false;
    // The entry lists the types that are the viewer's after this.
    std::vector<std::string> opened;
    for (const Type &t : types)
        if (t.wanted)
            opened.push_back(t.type.mimeType);
    const std::string entryPath = userDataFolder() + "/applications/" + kViewerDesktopId;
    // If no type is wanted, an existing entry is rewritten with an empty type list, but none is
    // created. The call stands before "|| failed" so that it runs in any case.
    if (!opened.empty() || QFileInfo::exists(q(entryPath)))
        failed = !writeDesktopEntry(entry, opened) || failed;
    for (const Type &t : types) {
        // The steps are independent: a failure is remembered but the remaining types are still
        // handled. The package comes before the default, so the type is known by the time it is
        // assigned.
        if (t.wanted) {
            failed = !installFileType(t.type, t.package) || failed;
            failed = !makeDefault(kViewerDesktopId, t.type.mimeType) || failed;
        } else {
            // Another program's association stays; removing never fails.
            removeDefault(kViewerDesktopId, t.type.mimeType);
        }
    }
    return !failed;
}

bool openWithDesktop(const std::string &fileOrUrl)
{
    // Looked up in PATH first, so a desktop without the tool gives false.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // True means that xdg-open was started, not that it could open the file. The name is passed as
    // one argument without a shell, so blanks and quotes in it need no escaping.
    return QProcess::startDetached(opener, {q(fileOrUrl)});
}

}
