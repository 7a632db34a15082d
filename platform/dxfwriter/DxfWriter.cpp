/*
 * Collects drawing entities in memory and turns them into one ASCII DXF text that is written to
 * disk in a single go. The drawing calls check their numbers, then add() stores an entity stamped
 * with the current attribute, so setAttribute and setTextAngle must come before the entities they
 * are meant for. document() sends the extents and the stored entities through Groups, which lays
 * down pairs of group code and value, and saveAs writes that text. Saving clears nothing, so the
 * same writer can be drawn on and saved again. createWriter hands out this writer, or one from an
 * installed factory.
 */
#include "platform/dxfwriter/DxfWriter.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace platform::dxfwriter {

namespace {

// The one factory shared by createWriter and setWriterFactory. As a function-local static it
// exists from the first call on, whatever the order in which static objects are initialised.
Factory &factory()
{
    static Factory f;
    return f;
}

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// A real in the shortest form that reads back to the same double, always
// with a decimal point or an exponent (C locale by construction).
std::string real(double value)
{
    // Negative zero compares equal to zero too, so it is replaced by a plain 0 here.
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // to_chars writes 40.0 as "40", which becomes "40.0"; "2.5" and "1e+30" stay as they are. An
    // infinity would end up as "inf.0", which is why the drawing calls refuse values that are not
    // finite.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// Builds the DXF text as pairs of lines, a group code and then its value. A value must not hold a
// line end, or the pairs after it would shift.
class Groups
{
public:
    void add(int code, const std::string &value)
    {
        char head[16];
        // The code is right-aligned in three columns, so 0 is written as two blanks and "0".
        std::snprintf(head, sizeof head, "%3d\r\n", code);
        m_text += head;
        m_text += value;
        m_text += "\r\n";
    }
    // A double passed here would be cut to an integer, so reals go through real().
    void add(int code, int value) { add(code, std::to_string(value)); }
    void real(int code, double value) { add(code, dxfwriter::real(value)); }
    // The axes of one point lie ten codes apart: code 11 puts x in 11, y in 21 and z in 31. The z
    // is written as 0, or left out for the two-dimensional limits.
    void point(int code, double x, double y, bool withZ = true)
    {
        real(code, x);
        real(code + 10, y);
        if (withZ)
            real(code + 20, 0);
    }
    void variable(const char *name) { add(9, name); }

    std::string m_text;
};

}

//----- results

const char *resultName(Result result)
{
    switch (result) {
    case Result::Ok:
        return "S_OK";
    case Result::NotCreated:
        return "E_POINTER";
    case Result::ClassNotRegistered:
        return "REGDB_E_CLASSNOTREG";
    case Result::NoAggregation:
        return "CLASS_E_NOAGGREGATION";
    case Result::Failed:
        return "E_FAIL";
    case Result::InvalidArgument:
        return "E_INVALIDARG";
    case Result::WriteFailed:
        return "STG_E_WRITEFAULT";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn about a new result without a name.
    return "error";
}

DxfError::DxfError(Result result)
    : std::runtime_error(std::string("DXF writer: ") + resultName(result)), m_result(result)
{
}

//----- the ASCII writer

std::string DxfWriter::layerName(unsigned char attribute)
{
    return attribute == 0 ? std::string("0") : "ATTR" + std::to_string(attribute);
}

int DxfWriter::colourNumber(unsigned char attribute)
{
    return attribute == 0 ? 7 : attribute;
}

// Copies character by character, so the cut cannot split a two-byte one: with 249 bytes stored, a
// single byte still fits the 250, but a pair would make 251 and ends the text.
std::string DxfWriter::cleanText(const std::string &text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (sjis::isLeadByte(c)) {
            if (i + 1 >= text.size())
                break; // a lead byte without its trail byte
            if (out.size() + 2 > kMaxTextBytes)
                break;
            out += text.substr(i, 2);
            i += 2;
            continue;
        }
        if (out.size() + 1 > kMaxTextBytes)
            break;
        // A line end inside a value would break the group pairs of the file.
        out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
        ++i;
    }
    return out;
}

// The callers pass 0 as a placeholder attribute; the current one is put in here, so a later
// setAttribute leaves stored entities unchanged.
Result DxfWriter::add(Entity entity)
{
    entity.attribute = m_attribute;
    m_entities.push_back(std::move(entity));
    return Result::Ok;
}

Result DxfWriter::addExtents(double x, double y)
{
    if (!finite({x, y}))
        return Result::InvalidArgument;
    // The first point sets both corners, otherwise the origin would count as part of the drawing.
    // Points (10, 20) and (5, 30) give the corners (5, 20) and (10, 30). Entities do not widen the
    // extents by themselves.
    if (!m_hasExtents) {
        m_min[0] = m_max[0] = x;
        m_min[1] = m_max[1] = y;
        m_hasExtents = true;
    } else {
        m_min[0] = std::min(m_min[0], x);
        m_min[1] = std::min(m_min[1], y);
        m_max[0] = std::max(m_max[0], x);
        m_max[1] = std::max(m_max[1], y);
    }
    return Result::Ok;
}

Result DxfWriter::attribute(unsigned char *value)
{
    if (!value)
        return Result::InvalidArgument;
    *value = m_attribute;
    return Result::Ok;
}

Result DxfWriter::setAttribute(int value)
{
    // Only the low eight bits are kept, so 257 selects attribute 1.
    m_attribute = static_cast<unsigned char>(value);
    return Result::Ok;
}

Result DxfWriter::setTextAngle(double degrees)
{
    if (!finite({degrees}))
        return Result::InvalidArgument;
    m_textAngle = degrees;
    return Result::Ok;
}

Result DxfWriter::line(double x1, double y1, double x2, double y2)
{
    if (!finite({x1, y1, x2, y2}))
        return Result::InvalidArgument;
    return add({Kind::Line, 0, {x1, y1, x2, y2, 0}, {}});
}

Result DxfWriter::arc(double x, double y, double radius, double startAngle, double endAngle)
{
    if (!finite({x, y, radius, startAngle, endAngle}) || radius < 0)
        return Result::InvalidArgument;
    return add({Kind::Arc, 0, {x, y, radius, startAngle, endAngle}, {}});
}

Result DxfWriter::circle(double x, double y, double radius)
{
    if (!finite({x, y, radius}) || radius < 0)
        return Result::InvalidArgument;
    return add({Kind::Circle, 0, {x, y, radius, 0, 0}, {}});
}

// The text angle is copied into the entity, so turning it later affects only new texts. Unlike a
// radius, a height of 0 is refused.
Result DxfWriter::text(double x, double y, const std::string &text, std::optional<double> height)
{
    const double h = height.value_or(kDefaultTextHeight);
    if (!finite({x, y, h}) || h <= 0)
        return Result::InvalidArgument;
    return add({Kind::Text, 0, {x, y, h, m_textAngle, 0}, cleanText(text)});
}

Result DxfWriter::mark(double x, double y, std::optional<double> width, std::optional<double> height)
{
    const double w = width.value_or(kDefaultMarkSize);
    const double h = height.value_or(kDefaultMarkSize);
    if (!finite({x, y, w, h}) || w < 0 || h < 0)
        return Result::InvalidArgument;
    // A triangle standing on its tip at the water line.
    add({Kind::Line, 0, {x - w / 2, y + h, x + w / 2, y + h, 0}, {}});
    // With the default size of 40 and the tip at (100, 50), the top edge runs from (80, 90) to
    // (120, 90), then one side goes down to the tip and the last one back up. The results of the
    // first two calls can be dropped because add() returns Ok.
    add({Kind::Line, 0, {x + w / 2, y + h, x, y, 0}, {}});
    return add({Kind::Line, 0, {x, y, x - w / 2, y + h, 0}, {}});
}

std::string DxfWriter::document() const
{
    // Attribute 0 is put in first because the extents points use layer "0" even when no entity
    // does. The set holds each attribute once, so its size is the layer count written to the
    // table.
    std::set<unsigned char> attributes{0};
    for (const Entity &e : m_entities)
        attributes.insert(e.attribute);

    Groups g;
    g.add(0, "SECTION");
    g.add(2, "HEADER");
    g.variable("$ACADVER");
    g.add(1, "AC1009");
    g.variable("$DWGCODEPAGE");
    g.add(3, "ANSI_932");
    g.variable("$INSBASE");
    g.point(10, 0, 0);
    // Without extents these variables are left out, so that no reader takes an empty area at the
    // origin for the drawing's size.
    if (m_hasExtents) {
        g.variable("$EXTMIN");
        g.point(10, m_min[0], m_min[1]);
        g.variable("$EXTMAX");
        g.point(10, m_max[0], m_max[1]);
        g.variable("$LIMMIN");
        g.point(10, m_min[0], m_min[1], false);
        g.variable("$LIMMAX");
        g.point(10, m_max[0], m_max[1], false);
    }
    // Points mark the drawing extents and are not to be shown.
    g.variable("$PDMODE");
    g.add(70, 1);
    g.add(0, "ENDSEC");

    g.add(0, "SECTION");
    g.add(2, "TABLES");
    // The line type table comes before the layers because they refer to CONTINUOUS by name.
    g.add(0, "TABLE");
    g.add(2, "LTYPE");
    g.add(70, 1);
    g.add(0, "LTYPE");
    g.add(2, "CONTINUOUS");
    g.add(70, 0);
    g.add(3, "Solid line");
    g.add(72, 65);
    g.add(73, 0);
    g.real(40, 0);
    g.add(0, "ENDTAB");
    g.add(0, "TABLE");
    g.add(2, "LAYER");
    g.add(70, static_cast<int>(attributes.size()));
    for (unsigned char a : attributes) {
        g.add(0, "LAYER");
        g.add(2, layerName(a));
        g.add(70, 0);
        g.add(62, colourNumber(a));
        g.add(6, "CONTINUOUS");
    }
    g.add(0, "ENDTAB");
    g.add(0, "TABLE");
    g.add(2, "STYLE");
    g.add(70, 1);
    g.add(0, "STYLE");
    g.add(2, "STANDARD");
    g.add(70, 0);
    // A fixed height of 0 in the style lets each TEXT bring its own height in group 40.
    g.real(40, 0);
    g.real(41, 1);
    g.real(50, 0);
    g.add(71, 0);
    g.real(42, kDefaultTextHeight);
    g.add(3, "txt");
    g.add(0, "ENDTAB");
    g.add(0, "ENDSEC");

    g.add(0, "SECTION");
    g.add(2, "BLOCKS");
    g.add(0, "ENDSEC");

    g.add(0, "SECTION");
    g.add(2, "ENTITIES");
    if (m_hasExtents) {
        // The extents as two points, so that a reader fitting the figure to
        // its entities keeps the drawing area the figure was laid out in.
        for (int corner = 0; corner < 2; ++corner) {
            g.add(0, "POINT");
            g.add(8, layerName(0));
            g.add(62, colourNumber(0));
            g.point(10, corner ? m_max[0] : m_min[0], corner ? m_max[1] : m_min[1]);
        }
    }
    for (const Entity &e : m_entities) {
        // The entity name has to open the record, followed by the layer, colour and first point
        // common to all kinds; the second switch adds what differs. The slots of v change meaning
        // with the kind: v[3] is a start angle for an arc and the rotation for a text.
        switch (e.kind) {
        case Kind::Line:
            g.add(0, "LINE");
            break;
        case Kind::Arc:
            g.add(0, "ARC");
            break;
        case Kind::Circle:
            g.add(0, "CIRCLE");
            break;
        case Kind::Text:
            g.add(0, "TEXT");
            break;
        }
        g.add(8, layerName(e.attribute));
        g.add(62, colourNumber(e.attribute));
        g.point(10, e.v[0], e.v[1]);
        switch (e.kind) {
        case Kind::Line:
            g.point(11, e.v[2], e.v[3]);
            break;
        case Kind::Arc:
            g.real(40, e.v[2]);
            g.real(50, e.v[3]);
            g.real(51, e.v[4]);
            break;
        case Kind::Circle:
            g.real(40, e.v[2]);
            break;
        case Kind::Text:
            g.real(40, e.v[2]);
            g.add(1, e.text);
            if (e.v[3] != 0)
                g.real(50, e.v[3]);
            break;
        }
    }
    g.add(0, "ENDSEC");
    g.add(0, "EOF");
    return g.m_text;
}

Result DxfWriter::saveAs(const std::string &path)
{
    if (path.empty())
        return Result::InvalidArgument;
    const std::string bytes = document();
    std::FILE *file = path::openFile(path, "wb");
    if (!file)
        return Result::WriteFailed;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here although
    // fwrite succeeded.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // No half-written figure is left behind (devices and the like stay).
        std::error_code ec;
        if (std::filesystem::is_regular_file(path::resolveOsName(path), ec))
            path::removeFile(path);
        return Result::WriteFailed;
    }
    return Result::Ok;
}

//----- creation

std::unique_ptr<IDxfWriter> createWriter(Result &result)
{
    // The factory gets result as the caller left it and must set it to Ok itself, since a writer
    // returned with another result is dropped. The caller thus gets a writer exactly when result
    // is Ok.
    if (factory()) {
        std::unique_ptr<IDxfWriter> writer = factory()(result);
        if (!writer && result == Result::Ok)
            result = Result::Failed;
        if (result != Result::Ok)
            writer.reset();
        return writer;
    }
    result = Result::Ok;
    return std::make_unique<DxfWriter>();
}

void setWriterFactory(Factory f)
{
    factory() = std::move(f);
}

}
