// A tiny DXF reader for the report tests: group code and value pairs, the
// entities of the ENTITIES section, and a few queries on them.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dxfread {

// Turns DXF text into entities so that tests can ask what was drawn, by layer, position or text.
// readDxf takes the input as pairs of lines, a group code and its value, and gathers the pairs of
// the ENTITIES section into records that the queries then search. extents works on the raw bytes
// instead, because readDxf drops everything outside that section.
struct Entity {
    std::string kind;
    // A multimap, since a code may occur more than once in an entity. Values stay text until num()
    // converts them.
    std::multimap<int, std::string> groups;
    // A missing code gives -1e300, far from any real coordinate, so a comparison fails instead of
    // the read throwing.
    double num(int code) const
    {
        auto it = groups.find(code);
        return it == groups.end() ? -1e300 : std::stod(it->second);
    }
    std::string text(int code) const
    {
        auto it = groups.find(code);
        return it == groups.end() ? std::string() : it->second;
    }
};

inline std::vector<Entity> readDxf(const std::string &bytes)
{
    std::vector<std::pair<int, std::string>> pairs;
    std::istringstream in(bytes);
    std::string code, value;
    // Takes two lines per pass; a last line without a partner is dropped.
    while (std::getline(in, code) && std::getline(in, value)) {
        // Removes the padding around codes and the carriage return that getline leaves: "  0\r"
        // becomes "0".
        auto trim = [](std::string s) {
            while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
                s.pop_back();
            while (!s.empty() && s.front() == ' ')
                s.erase(0, 1);
            return s;
        };
        pairs.emplace_back(std::stoi(trim(code)), trim(value));
    }
    std::vector<Entity> entities;
    bool inEntities = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto &[c, v] = pairs[i];
        // A section's name is the code 2 pair directly after the SECTION pair, so "0 SECTION, 2
        // ENTITIES" switches collecting on.
        if (c == 2 && i > 0 && pairs[i - 1].second == "SECTION")
            inEntities = v == "ENTITIES";
        if (!inEntities)
            continue;
        if (c == 0) {
            if (v == "ENDSEC") {
                inEntities = false;
                continue;
            }
            // Code 0 opens a new entity, and the pairs after it belong to that entity until the
            // next code 0.
            entities.push_back(Entity{v, {}});
        } else if (!entities.empty()) {
            entities.back().groups.emplace(c, v);
        }
    }
    return entities;
}

// The end points may come in either order, each coordinate within 1e-6; the layer name must match
// exactly.
inline bool hasLine(const std::vector<Entity> &es, const std::string &layer, double x1, double y1, double x2, double y2)
{
    for (const Entity &e : es) {
        if (e.kind != "LINE" || e.text(8) != layer)
            continue;
        const double a[4] = {e.num(10), e.num(20), e.num(11), e.num(21)};
        auto near = [](double p, double q) { return std::abs(p - q) < 1e-6; };
        if ((near(a[0], x1) && near(a[1], y1) && near(a[2], x2) && near(a[3], y2)) ||
            (near(a[0], x2) && near(a[1], y2) && near(a[2], x1) && near(a[3], y1)))
            return true;
    }
    return false;
}

inline std::vector<std::string> texts(const std::vector<Entity> &es)
{
    std::vector<std::string> out;
    for (const Entity &e : es)
        if (e.kind == "TEXT")
            out.push_back(e.text(1));
    return out;
}

// Compares whole strings, so "Wall" is not found in a list holding only "Wall1".
inline bool contains(const std::vector<std::string> &v, const std::string &s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The header's $EXTMIN and $EXTMAX as x1, y1, x2, y2 (empty when missing).
inline std::vector<double> extents(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // For a blank line find_first_not_of gives npos; the minimum turns that into the line's
        // length, so substr returns an empty string instead of throwing.
        lines.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    }
    std::vector<double> out;
    for (const char *name : {"$EXTMIN", "$EXTMAX"})
        for (size_t i = 0; i + 4 < lines.size(); ++i)
            if (lines[i] == name) {
                // After the name come code, x, code, y, so the values are two and four lines
                // further on. The loop bound keeps i + 4 inside the list.
                out.push_back(std::stod(lines[i + 2]));
                out.push_back(std::stod(lines[i + 4]));
                break;
            }
    return out;
}

// The LINE entities of a layer as x1, y1, x2, y2.
inline std::vector<std::vector<double>> lineList(const std::vector<Entity> &es, const std::string &layer)
{
    std::vector<std::vector<double>> out;
    for (const Entity &e : es)
        if (e.kind == "LINE" && e.text(8) == layer)
            out.push_back({e.num(10), e.num(20), e.num(11), e.num(21)});
    return out;
}

// The first TEXT entity with the text, or nullptr.
inline const Entity *findText(const std::vector<Entity> &es, const std::string &text)
{
    // The result points into the caller's vector, so it is valid only while that vector lives
    // unchanged.
    for (const Entity &e : es)
        if (e.kind == "TEXT" && e.text(1) == text)
            return &e;
    return nullptr;
}

}
