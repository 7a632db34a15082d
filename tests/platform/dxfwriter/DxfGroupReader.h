// A small reader of ASCII DXF group pairs for tests: the file's lines, its
// sections and the entities of a section, with strict checks of the layout.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace dxftest {

struct Group {
    int code = 0;
    std::string value;
};

struct Entity {
    std::string type;
    std::vector<Group> groups;

    bool has(int code) const
    {
        for (const Group &g : groups)
            if (g.code == code)
                return true;
        return false;
    }
    std::string str(int code) const
    {
        for (const Group &g : groups)
            if (g.code == code)
                return g.value;
        return std::string();
    }
    double real(int code) const { return std::strtod(str(code).c_str(), nullptr); }
    int integer(int code) const { return std::atoi(str(code).c_str()); }
};

struct File {
    std::string error; // empty when the layout is sound
    std::vector<std::string> sectionOrder;
    std::map<std::string, std::vector<Group>> sections;

    // The groups after "9 name" in HEADER, up to the next variable.
    std::vector<Group> variable(const std::string &name) const
    {
        std::vector<Group> out;
        auto it = sections.find("HEADER");
        if (it == sections.end())
            return out;
        bool in = false;
        for (const Group &g : it->second) {
            if (g.code == 9) {
                if (in)
                    break;
                in = g.value == name;
                continue;
            }
            if (in)
                out.push_back(g);
        }
        return out;
    }

    // The 0-group records of a section (tables included as records).
    std::vector<Entity> records(const std::string &section) const
    {
        std::vector<Entity> out;
        auto it = sections.find(section);
        if (it == sections.end())
            return out;
        for (const Group &g : it->second) {
            if (g.code == 0)
                out.push_back(Entity{g.value, {}});
            else if (!out.empty())
                out.back().groups.push_back(g);
        }
        return out;
    }

    std::vector<Entity> entities(const std::string &type = std::string()) const
    {
        std::vector<Entity> out;
        for (Entity &e : records("ENTITIES"))
            if (type.empty() || e.type == type)
                out.push_back(e);
        return out;
    }
};

// Splits the bytes into group pairs: every line must end in CR LF, every
// code line must be a number of at most three digits after blanks.
inline File read(const std::string &bytes)
{
    File file;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            file.error = "a line without CR LF at byte " + std::to_string(pos);
            return file;
        }
        std::string line = bytes.substr(pos, end - pos);
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            file.error = "a lone line end in line " + std::to_string(lines.size() + 1);
            return file;
        }
        lines.push_back(line);
        pos = end + 2;
    }
    if (lines.size() % 2 != 0) {
        file.error = "an odd number of lines";
        return file;
    }
    std::vector<Group> groups;
    for (size_t i = 0; i < lines.size(); i += 2) {
        const std::string &codeLine = lines[i];
        size_t k = codeLine.find_first_not_of(' ');
        if (k == std::string::npos || codeLine.size() - k > 3 ||
            codeLine.find_first_not_of("0123456789", k) != std::string::npos) {
            file.error = "a bad code line: [" + codeLine + "]";
            return file;
        }
        groups.push_back(Group{std::atoi(codeLine.c_str()), lines[i + 1]});
    }
    // SECTION / 2 name ... ENDSEC, then EOF as the last group.
    size_t i = 0;
    while (i < groups.size()) {
        const Group &g = groups[i];
        if (g.code == 0 && g.value == "EOF") {
            if (i + 1 != groups.size())
                file.error = "groups after EOF";
            return file;
        }
        if (g.code != 0 || g.value != "SECTION" || i + 1 >= groups.size() || groups[i + 1].code != 2) {
            file.error = "expected a SECTION at group " + std::to_string(i);
            return file;
        }
        const std::string name = groups[i + 1].value;
        file.sectionOrder.push_back(name);
        std::vector<Group> &body = file.sections[name];
        i += 2;
        while (i < groups.size() && !(groups[i].code == 0 && groups[i].value == "ENDSEC"))
            body.push_back(groups[i++]);
        if (i >= groups.size()) {
            file.error = "section " + name + " without ENDSEC";
            return file;
        }
        ++i;
    }
    file.error = "no EOF";
    return file;
}

}
