#include "viewer/typeset/CDxfAccess.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

// The framework's line read is limited to 255 characters with the terminator.
constexpr size_t kMaxLineChars = 254;
// Ctrl+Z ends a file read in text mode.
constexpr char kTextEof = 0x1A;

using platform::util::isBlank;
using platform::util::kSpaceTab;
using platform::util::kSpaceTabLineEnds;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// atof in the C locale; a value that is not a finite number reads as 0.
double toReal(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && isBlank(s[i], kSpaceTabLineEnds))
        ++i;
    if (i < s.size() && s[i] == '+')
        ++i;
    double v = 0.0;
    const char *first = s.data() + i;
    auto r = std::from_chars(first, s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return v;
}

// atol of a 32-bit long: leading blanks, a sign, digits; clamped on overflow.
int toInt(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && isBlank(s[i], kSpaceTabLineEnds))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// A line without its line end and trailing blanks, for section names.
std::string lineWord(const std::string &line)
{
    size_t n = line.size();
    while (n > 0 && isBlank(line[n - 1], kSpaceTabLineEnds))
        --n;
    return line.substr(0, n);
}

bool isCodeLine(const std::string &line, int code)
{
    return !line.empty() && (isBlank(line[0], kSpaceTab) || isDigit(line[0])) && toInt(line) == code;
}

// Reads the groups of one entity, table entry, block or vertex into store until the 0-group
// that ends it; false at the end of the file or past the loop limit.
template <class Store>
bool readGroups(CDxfAccess &reader, Store store)
{
    for (int n = 0; n < CDxfAccess::kLoopLimit; ++n) {
        reader.ReadGroup();
        if (reader.AtEndGroup())
            return false;
        const CDxfGroup &group = reader.CurrentGroup();
        if (group.code == 0)
            return true;
        store(group.code, group.value);
    }
    return false;
}

const char *const kSectionNames[4] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};

} // namespace

CDxfAccess::CDxfAccess()
{
    Reset();
}

CDxfAccess::CDxfAccess(const std::string &path, unsigned openMode)
{
    Reset();
    if (!path.empty())
        OpenDxf(path, openMode);
}

CDxfAccess::~CDxfAccess() = default;

void CDxfAccess::Reset()
{
    Close();
    m_path.clear();
    std::fill(std::begin(m_sections), std::end(m_sections), 0);
    m_group = CDxfGroup();
    m_offset = DxfVec3();
    m_readMode = ReadMode::Sections;
    m_blocks.clear();
    m_layers.clear();
    m_entities = std::make_unique<DxfEntityList>();
    m_current = m_entities.get();
    m_blockSource = nullptr;
    m_expanding.clear();
    m_expanded = 0;
    m_max = {kInitialMax, kInitialMax, kInitialMax};
    m_min = {kInitialMin, kInitialMin, kInitialMin};
    m_freshlyLoaded = false;
}

//----- file

bool CDxfAccess::OpenDxf(const std::string &path, unsigned openMode)
{
    if (path.empty() || (openMode != kOpenRead && openMode != kOpenCreate))
        return false;
    Close();
    m_path = path;
    // The name as a report gives it (backslashes, another letter case,
    // CP932 characters): the path layer finds the file it means.
    if (openMode == kOpenRead) {
        if (std::FILE *file = platform::path::openFile(path, "rb")) {
            char buffer[65536];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                m_bytes.append(buffer, n);
            m_open = !std::ferror(file);
            if (!m_open)
                m_bytes.clear();
            std::fclose(file);
        }
    } else if (std::FILE *file = platform::path::openFile(path, "wb")) {
        std::fclose(file);
        m_open = true; // a new file: reads as empty
    }
    return true;
}

void CDxfAccess::Close()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_pos = 0;
    m_open = false;
}

// One line as the framework's text-mode line read gives it: CR LF becomes LF,
// at most 254 characters, the line end kept. False at the end of the file.
bool CDxfAccess::ReadLine(std::string &line)
{
    line.clear();
    const size_t size = m_bytes.size();
    if (!m_open || m_pos >= size || m_bytes[m_pos] == kTextEof)
        return false;
    while (line.size() < kMaxLineChars && m_pos < size) {
        const char c = m_bytes[m_pos];
        if (c == kTextEof)
            break;
        if (c == '\r' && m_pos + 1 < size && m_bytes[m_pos + 1] == '\n') {
            m_pos += 2;
            line += '\n';
            break;
        }
        ++m_pos;
        line += c;
        if (c == '\n')
            break;
    }
    return true;
}

void CDxfAccess::Seek(long long position)
{
    m_pos = static_cast<size_t>(std::clamp<long long>(position, 0, static_cast<long long>(m_bytes.size())));
}

//----- groups

void CDxfAccess::ReadGroup()
{
    std::string code;
    std::string value;
    if (!ReadLine(code) || !ReadLine(value)) {
        m_group.code = CDxfGroup::kEndCode;
        m_group.codeText = code;
        m_group.value = "EOF";
        return;
    }
    m_group.codeText = code;
    // Only the line end is removed: a last line without one keeps all its characters.
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    if (isBlank(code[0], kSpaceTab) || isDigit(code[0])) {
        m_group.code = toInt(code);
        m_group.value = std::move(value);
    } else {
        m_group.code = CDxfGroup::kEndCode;
        m_group.value = "ERR";
    }
}

bool CDxfAccess::AtEndGroup() const
{
    return m_group.code == CDxfGroup::kEndCode && (m_group.value == "EOF" || m_group.value == "ERR");
}

//----- sections

// A section starts where a 0-group "SECTION" is followed by a 2-group with its
// name; names inside tables ("TABLES" as a layer, "TABLESTYLE") do not count.
void CDxfAccess::IndexSections()
{
    Seek(0);
    std::string lines[4];
    int found = 0;
    std::string line;
    while (found < 4 && ReadLine(line)) {
        lines[0] = std::move(lines[1]);
        lines[1] = std::move(lines[2]);
        lines[2] = std::move(lines[3]);
        lines[3] = line;
        if (!isCodeLine(lines[0], 0) || lineWord(lines[1]) != "SECTION" || !isCodeLine(lines[2], 2))
            continue;
        const std::string name = lineWord(lines[3]);
        for (int s = 0; s < 4; ++s) {
            if (m_sections[s] == 0 && name == kSectionNames[s]) {
                m_sections[s] = GetPosition();
                ++found;
            }
        }
    }
}

bool CDxfAccess::ReadDxf(unsigned flags)
{
    std::fill(std::begin(m_sections), std::end(m_sections), 0);
    m_entities = std::make_unique<DxfEntityList>();
    m_current = m_entities.get();
    m_blocks.clear();
    m_layers.clear();
    m_expanding.clear();
    m_expanded = 0;
    m_offset = DxfVec3();
    IndexSections();

    m_readMode = ReadMode::Sections;
    if (flags & kHeader)
        ReadSections(kSecHeader);
    if (flags & kTables)
        ReadSections(kSecTables);
    if (flags & kBlocks) {
        m_blockSource = this;
        m_readMode = ReadMode::Sections;
        ReadSections(kSecBlocks);
    }
    m_readMode = ReadMode::Sections;
    if (flags & kEntities)
        ReadSections(kSecEntities);
    m_freshlyLoaded = true;
    return true;
}

// A section that was not found has position 0 and is read from the start.
void CDxfAccess::ReadSections(int section)
{
    Seek(m_sections[section]);
    switch (section) {
    case kSecHeader:
        ReadHeader();
        break;
    case kSecTables:
        ReadTables();
        break;
    case kSecBlocks:
        ReadBlocks();
        break;
    case kSecEntities:
        ReadEntities();
        break;
    default:
        break;
    }
}

void CDxfAccess::ReadHeader()
{
}

// Section loops run to "ENDSEC" or the end of the file; they have no group
// limit, so that long runs of skipped entities do not end a section early.
void CDxfAccess::ReadTables()
{
    ReadGroup();
    while (!AtEndGroup()) {
        if (m_group.code == 0 && m_group.value == "ENDSEC")
            return;
        if (m_group.code == 0 && m_group.value == "LAYER") {
            ReadLayer();
            continue; // the 0-group that ended the entry is current
        }
        ReadGroup();
    }
}

void CDxfAccess::ReadLayer()
{
    auto layer = std::make_unique<CDxfLayer>(kDxfLayerEntry);
    const bool complete = readGroups(*this, [&](int code, const std::string &value) {
        switch (code) {
        case 2:
            layer->SetLayerName(value);
            break;
        case 6:
            layer->SetLineType(value);
            break;
        case 62:
            layer->SetColor(toInt(value));
            break;
        default:
            break;
        }
    });
    if (complete)
        m_layers.push_back(std::move(layer));
}

void CDxfAccess::ReadBlocks()
{
    if (m_readMode == ReadMode::BlockEntities) {
        ReadBlockEntities();
        return;
    }
    ReadGroup();
    while (!AtEndGroup()) {
        if (m_group.code == 0 && m_group.value == "ENDSEC")
            return;
        if (m_group.code == 0 && m_group.value == "BLOCK") {
            ReadBlock();
            continue;
        }
        ReadGroup();
    }
}

void CDxfAccess::ReadBlock()
{
    auto block = std::make_unique<CDxfBlock>();
    const bool complete = readGroups(*this, [&](int code, const std::string &value) {
        switch (code) {
        case 2:
            block->m_name = value;
            block->m_position = GetPosition();
            break;
        case 1:
            block->m_text = value;
            break;
        case 10:
            block->m_base.x = toReal(value);
            break;
        case 20:
            block->m_base.y = toReal(value);
            break;
        default:
            break;
        }
    });
    if (complete)
        m_blocks.push_back(std::move(block));
}

// Block-entities mode: the entities of one block, from its recorded position to "ENDBLK".
void CDxfAccess::ReadBlockEntities()
{
    for (int n = 0; n < kLoopLimit; ++n) {
        ReadGroup();
        while (m_group.code == 0 && !AtEndGroup()) {
            if (m_group.value == "ENDBLK") {
                Append(std::make_unique<CDxfEndBlk>());
                return;
            }
            if (!ReadEntity())
                break;
        }
        if (AtEndGroup())
            return;
    }
}

void CDxfAccess::ReadEntities()
{
    ReadGroup();
    while (!AtEndGroup()) {
        if (m_group.code == 0) {
            if (m_group.value == "ENDSEC")
                return;
            m_offset = DxfVec3();
            if (ReadEntity())
                continue; // the group that ended the entity is current
        }
        ReadGroup();
    }
}

bool CDxfAccess::ReadEntity()
{
    const std::string &name = m_group.value;
    if (name == "POINT")
        ReadPoint();
    else if (name == "LINE")
        ReadLine();
    else if (name == "CIRCLE")
        ReadCircle();
    else if (name == "ARC")
        ReadArc();
    else if (name == "TEXT")
        ReadText();
    else if (name == "SOLID")
        ReadSolid(false);
    else if (name == "TRACE")
        ReadSolid(true);
    else if (name == "POLYLINE")
        ReadPolyLine();
    else if (name == "DIMENSION")
        ReadDimension();
    else if (name == "INSERT")
        ReadInsert();
    else
        return false;
    return true;
}

//----- entities

void CDxfAccess::Append(std::unique_ptr<CDxfElem> entity)
{
    if (!m_expanding.empty())
        ++m_expanded;
    m_current->push_back(std::move(entity));
}

namespace {


} // namespace

// The fields of one entity that its group codes fill, by slot.
struct DxfEntityFields {
    std::array<DxfVec3 *, 5> points{};
    std::array<double *, 4> reals{};
    std::array<int *, 2> ints{};
    std::array<std::string *, 1> texts{};
    std::array<bool *, 4> marks{}; // set when the group's point was given
};

// Where the value of one group code goes.
struct DxfGroupField {
    enum class Field { X, Y, Z, Real, Int, Text };
    // The placement offset the group applies once its value is stored: to x
    // and y of the points [first, first + count), or to their z.
    enum class Shift { None, XY, Z };

    int code;
    Field field;
    int slot = 0;
    Shift shift = Shift::None;
    int first = 0;
    int count = 1;
    int mark = -1;
};

namespace {

using Field = DxfGroupField::Field;
using Shift = DxfGroupField::Shift;

// Groups 6, 8 and 62 of the entities that take them.
bool storeCommon(CDxfLayer &e, int code, const std::string &value)
{
    switch (code) {
    case 6:
        e.SetLineType(value);
        return true;
    case 8:
        e.SetLayerName(value);
        return true;
    case 62:
        e.SetColor(toInt(value));
        return true;
    default:
        return false;
    }
}

void addXY(DxfVec3 &p, const DxfVec3 &offset)
{
    p.x += offset.x;
    p.y += offset.y;
}

void storeField(const DxfEntityFields &f, const DxfGroupField &row, const std::string &value, const DxfVec3 &offset)
{
    switch (row.field) {
    case Field::X:
        f.points[row.slot]->x = toReal(value);
        break;
    case Field::Y:
        f.points[row.slot]->y = toReal(value);
        break;
    case Field::Z:
        f.points[row.slot]->z = toReal(value);
        break;
    case Field::Real:
        *f.reals[row.slot] = toReal(value);
        break;
    case Field::Int:
        *f.ints[row.slot] = toInt(value);
        break;
    case Field::Text:
        *f.texts[row.slot] = value;
        break;
    }
    if (row.mark >= 0)
        *f.marks[row.mark] = true;
    for (int i = row.first; i < row.first + row.count && row.shift != Shift::None; ++i) {
        if (row.shift == Shift::XY)
            addXY(*f.points[i], offset);
        else
            f.points[i]->z += offset.z;
    }
}

// The store of readGroups for a table of group codes (the first row of a code
// wins; codes without a row are skipped).
auto fieldStore(CDxfLayer &entity, const DxfEntityFields &fields, std::span<const DxfGroupField> rows, bool common,
                const DxfVec3 &offset)
{
    return [&entity, fields, rows, common, &offset](int code, const std::string &value) {
        if (common && storeCommon(entity, code, value))
            return;
        for (const DxfGroupField &row : rows) {
            if (row.code == code) {
                storeField(fields, row, value, offset);
                return;
            }
        }
    };
}

// A point's x, y (taking the offset's x and y) and z (taking its z).
#define DXF_POINT_ROWS(x, slot)                                                                                        \
    {x, Field::X, slot}, {x + 10, Field::Y, slot, Shift::XY, slot}, { x + 20, Field::Z, slot, Shift::Z, slot }

const DxfGroupField kPointRows[] = {DXF_POINT_ROWS(10, 0)};
const DxfGroupField kLineRows[] = {
    {10, Field::X, 0}, {20, Field::Y, 0},
    {30, Field::Z, 0}, {11, Field::X, 1},
    // The start takes the offset with the end's y and z.
    {21, Field::Y, 1, Shift::XY, 0, 2}, {31, Field::Z, 1, Shift::Z, 0, 2},
};
const DxfGroupField kCircleRows[] = {DXF_POINT_ROWS(10, 0), {40, Field::Real, 0}};
const DxfGroupField kArcRows[] = {DXF_POINT_ROWS(10, 0), {40, Field::Real, 0}, {50, Field::Real, 1}, {51, Field::Real, 2}};
const DxfGroupField kTextRows[] = {
    {1, Field::Text, 0},   DXF_POINT_ROWS(10, 0), DXF_POINT_ROWS(11, 1), {40, Field::Real, 0}, {41, Field::Real, 1},
    {50, Field::Real, 2},  {51, Field::Real, 3},  {72, Field::Int, 0},   {73, Field::Int, 1},
};
// The corners take the offset with the last corner's y and z.
const DxfGroupField kSolidRows[] = {
    {10, Field::X, 0}, {11, Field::X, 1}, {12, Field::X, 2}, {13, Field::X, 3},
    {20, Field::Y, 0}, {21, Field::Y, 1}, {22, Field::Y, 2}, {23, Field::Y, 3, Shift::XY, 0, 4},
    {30, Field::Z, 0}, {31, Field::Z, 1}, {32, Field::Z, 2}, {33, Field::Z, 3, Shift::Z, 0, 4},
};
const DxfGroupField kVertexRows[] = {DXF_POINT_ROWS(10, 0), {70, Field::Int, 0}};
// Dimension and insert points take no offset: the block read gives them theirs.
const DxfGroupField kDimensionRows[] = {
    {2, Field::Text, 0},
    {10, Field::X, 0},
    {20, Field::Y, 0},
    {13, Field::X, 1, Shift::None, 0, 1, 0},
    {14, Field::X, 2, Shift::None, 0, 1, 1},
    {15, Field::X, 3, Shift::None, 0, 1, 2},
    {16, Field::X, 4, Shift::None, 0, 1, 3},
    {23, Field::Y, 1, Shift::None, 0, 1, 0},
    {24, Field::Y, 2, Shift::None, 0, 1, 1},
    {25, Field::Y, 3, Shift::None, 0, 1, 2},
    {26, Field::Y, 4, Shift::None, 0, 1, 3},
};
const DxfGroupField kInsertRows[] = {{2, Field::Text, 0}, {10, Field::X, 0}, {20, Field::Y, 0}};

#undef DXF_POINT_ROWS

} // namespace

void CDxfAccess::ReadFields(std::unique_ptr<CDxfLayer> entity, const DxfEntityFields &fields,
                            std::span<const DxfGroupField> rows, bool common)
{
    if (readGroups(*this, fieldStore(*entity, fields, rows, common, m_offset)))
        Append(std::move(entity));
}

void CDxfAccess::ReadPoint()
{
    auto e = std::make_unique<CDxfPoint>();
    const DxfEntityFields fields{.points = {&e->m_point}};
    ReadFields(std::move(e), fields, kPointRows, true);
}

void CDxfAccess::ReadLine()
{
    auto e = std::make_unique<CDxfLine>();
    const DxfEntityFields fields{.points = {&e->m_start, &e->m_end}};
    ReadFields(std::move(e), fields, kLineRows, true);
}

void CDxfAccess::ReadCircle()
{
    auto e = std::make_unique<CDxfCircle>();
    const DxfEntityFields fields{.points = {&e->m_centre}, .reals = {&e->m_radius}};
    ReadFields(std::move(e), fields, kCircleRows, true);
}

void CDxfAccess::ReadArc()
{
    auto e = std::make_unique<CDxfArc>();
    const DxfEntityFields fields{.points = {&e->m_centre}, .reals = {&e->m_radius, &e->m_startAngle, &e->m_endAngle}};
    ReadFields(std::move(e), fields, kArcRows, true);
}

// The insertion point takes the offset with its y (or z), the alignment point
// with its own: a text without an alignment point still moves with its block.
void CDxfAccess::ReadText()
{
    auto e = std::make_unique<CDxfText>();
    const DxfEntityFields fields{.points = {&e->m_insert, &e->m_align},
                              .reals = {&e->m_height, &e->m_widthFactor, &e->m_rotation, &e->m_oblique},
                              .ints = {&e->m_hJustify, &e->m_vJustify},
                              .texts = {&e->m_text}};
    ReadFields(std::move(e), fields, kTextRows, true);
}

void CDxfAccess::ReadSolid(bool trace)
{
    std::unique_ptr<CDxfSolid> e;
    if (trace)
        e = std::make_unique<CDxfTrace>();
    else
        e = std::make_unique<CDxfSolid>();
    DxfVec3 *c = e->m_corner;
    const DxfEntityFields fields{.points = {&c[0], &c[1], &c[2], &c[3]}};
    ReadFields(std::move(e), fields, kSolidRows, false);
}

bool CDxfPolyLine::ReadVertex(CDxfAccess &reader)
{
    auto vertex = std::make_unique<CDxfVertex>();
    const DxfEntityFields fields{.points = {&vertex->m_point}, .ints = {&vertex->m_flags}};
    if (!readGroups(reader, fieldStore(*vertex, fields, kVertexRows, false, reader.PlacementOffset())))
        return false;
    m_vertices.push_back(std::move(vertex));
    return true;
}

void CDxfAccess::ReadPolyLine()
{
    auto e = std::make_unique<CDxfPolyLine>();
    for (int n = 0; n < kLoopLimit; ++n) {
        ReadGroup();
        while (m_group.code == 0 && !AtEndGroup()) {
            if (m_group.value != "VERTEX") {
                Append(std::move(e));
                return;
            }
            if (!e->ReadVertex(*this))
                break;
        }
        if (AtEndGroup())
            return;
        if (m_group.code == 70)
            e->m_flags = toInt(m_group.value);
    }
}

const CDxfBlock *CDxfAccess::FindBlock(const std::string &name) const
{
    if (!m_blockSource || name == "NUL")
        return nullptr;
    for (const auto &b : m_blockSource->m_blocks) {
        if (b->m_name == name)
            return b.get();
    }
    return nullptr;
}

// A block already being expanded (one that inserts itself, directly or
// through others), too deep a nesting or too many expanded entities end the
// expansion there; the INSERT itself stays in the list.
void CDxfAccess::ExpandBlock(const CDxfBlock &block, const DxfVec3 &offset, DxfEntityList *into)
{
    if (std::find(m_expanding.begin(), m_expanding.end(), &block) != m_expanding.end())
        return;
    if (static_cast<int>(m_expanding.size()) >= kMaxBlockDepth || m_expanded >= kMaxExpandedEntities)
        return;
    const CDxfGroup savedGroup = m_group;
    const long long savedPosition = GetPosition();
    const DxfVec3 savedOffset = m_offset;
    DxfEntityList *const savedList = m_current;
    const ReadMode savedMode = m_readMode;

    m_offset = offset;
    m_current = into;
    m_readMode = ReadMode::BlockEntities;
    m_expanding.push_back(&block);
    Seek(block.m_position);
    ReadBlocks();
    m_expanding.pop_back();

    Seek(savedPosition);
    m_offset = savedOffset;
    m_current = savedList;
    m_readMode = savedMode;
    m_group = savedGroup;
}

void CDxfAccess::ReadDimension()
{
    auto e = std::make_unique<CDxfDimension>();
    CDxfDimension &d = *e;
    DxfVec3 *p = d.m_points;
    bool *given = d.m_pointRead;
    const DxfEntityFields fields{.points = {&d.m_defPoint, &p[0], &p[1], &p[2], &p[3]},
                              .texts = {&d.m_blockName},
                              .marks = {&given[0], &given[1], &given[2], &given[3]}};
    const bool complete = readGroups(*this, fieldStore(d, fields, kDimensionRows, false, m_offset));
    if (!complete && !AtEndGroup())
        return; // dropped by the loop limit
    if (complete)
        Append(std::move(e));
    // Dimension blocks hold absolute coordinates: read with a zero offset.
    if (const CDxfBlock *block = FindBlock(d.m_blockName))
        ExpandBlock(*block, DxfVec3(), &d.m_entities);
}

void CDxfAccess::ReadInsert()
{
    auto e = std::make_unique<CDxfInsert>();
    CDxfInsert &ins = *e;
    const DxfEntityFields fields{.points = {&ins.m_insert}, .texts = {&ins.m_blockName}};
    const bool complete = readGroups(*this, fieldStore(ins, fields, kInsertRows, false, m_offset));
    if (!complete && !AtEndGroup())
        return;
    const std::string name = ins.m_blockName;
    const DxfVec3 at = ins.m_insert;
    if (complete)
        Append(std::move(e));
    if (const CDxfBlock *block = FindBlock(name)) {
        DxfVec3 offset = m_offset;
        offset.x += at.x - block->m_base.x;
        offset.y += at.y - block->m_base.y;
        offset.z += at.z - block->m_base.z;
        ExpandBlock(*block, offset, m_current);
    }
}

//----- extents

double CDxfAccess::DegToRad(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // Far out angles are reduced at once; the loops below would never end on them.
    if (std::fabs(degrees) > 1.0e6)
        degrees = std::fmod(degrees, 360.0);
    while (degrees > 360.0)
        degrees -= 360.0;
    while (degrees < -360.0)
        degrees += 360.0;
    return degrees * std::numbers::pi / 180.0;
}

int CDxfAccess::CharCount(const std::string &text)
{
    int n = 0;
    for (size_t i = 0; i < text.size(); i += platform::sjis::charLength(text, i))
        ++n;
    return n;
}

void CDxfAccess::AddCandidate(const DxfVec3 &p)
{
    m_max.x = std::max(m_max.x, p.x);
    m_max.y = std::max(m_max.y, p.y);
    m_max.z = std::max(m_max.z, p.z);
    m_min.x = std::min(m_min.x, p.x);
    m_min.y = std::min(m_min.y, p.y);
    m_min.z = std::min(m_min.z, p.z);
}

void CDxfAccess::AddTextCandidates(CDxfText &t)
{
    if (t.m_hJustify == 0 && t.m_vJustify == 0)
        t.m_align = t.m_insert;
    AddCandidate(t.m_insert);
    AddCandidate(t.m_align);
    const double h = t.m_height;
    const double w = CharCount(t.m_text) * h;
    const double corners[3][2] = {{0.0, h}, {w, h}, {w, 0.0}};
    // Negative rotations turn the box as well as positive ones.
    const bool rotated = std::fabs(t.m_rotation) >= 0.0001;
    const double a = t.m_rotation * std::numbers::pi / 180.0;
    for (const auto &c : corners) {
        double dx = c[0];
        double dy = c[1];
        if (rotated) {
            const double rx = dx * std::cos(a) - dy * std::sin(a);
            const double ry = dx * std::sin(a) + dy * std::cos(a);
            dx = std::fabs(rx) < 0.0001 ? 0.0 : rx;
            dy = std::fabs(ry) < 0.0001 ? 0.0 : ry;
        }
        AddCandidate({t.m_insert.x + dx, t.m_insert.y + dy, t.m_insert.z});
    }
}

namespace {

// Whether the counter-clockwise sweep from start to end (degrees) passes the
// axis angle; a sweep may cross 0 degrees.
bool sweepContains(double start, double end, double axis)
{
    const double s = std::fmod(std::fmod(start, 360.0) + 360.0, 360.0);
    double e = std::fmod(std::fmod(end, 360.0) + 360.0, 360.0);
    if (e < s)
        e += 360.0;
    if (e == s)
        return false;
    return (s <= axis && axis <= e) || (s <= axis + 360.0 && axis + 360.0 <= e);
}

} // namespace

void CDxfAccess::AddArcCandidates(const CDxfArc &arc)
{
    const double r = arc.m_radius;
    const double s = arc.m_startAngle;
    const double e = arc.m_endAngle;
    auto add = [this](double x, double y) {
        m_max.x = std::max(m_max.x, x);
        m_max.y = std::max(m_max.y, y);
        m_min.x = std::min(m_min.x, x);
        m_min.y = std::min(m_min.y, y);
    };
    const double a0 = DegToRad(s);
    const double a1 = DegToRad(e);
    add(arc.m_centre.x + r * std::cos(a0), arc.m_centre.y + r * std::sin(a0));
    add(arc.m_centre.x + r * std::cos(a1), arc.m_centre.y + r * std::sin(a1));
    const double cx = arc.m_centre.x;
    const double cy = arc.m_centre.y;
    const double ar = std::fabs(r);
    // The degree tests on the angles as read, and the sweep test for arcs that
    // wrap past 0 degrees, which those tests miss.
    if (s <= 0.5 || e >= 359.5 || sweepContains(s, e, 0.0))
        add(cx + ar, cy);
    if ((s <= 90.0 && 90.0 <= e) || sweepContains(s, e, 90.0))
        add(cx, cy + ar);
    if ((s <= 180.0 && 180.0 <= e) || sweepContains(s, e, 180.0))
        add(cx - ar, cy);
    if ((s <= 270.0 && 270.0 <= e) || sweepContains(s, e, 270.0))
        add(cx, cy - ar);
}

bool CDxfAccess::CalcExtents()
{
    for (auto &elem : *m_entities) {
        switch (elem->m_type) {
        case kDxfPoint:
            AddCandidate(static_cast<CDxfPoint &>(*elem).m_point);
            break;
        case kDxfLine: {
            auto &l = static_cast<CDxfLine &>(*elem);
            AddCandidate(l.m_start);
            AddCandidate(l.m_end);
            break;
        }
        case kDxfCircle: {
            auto &c = static_cast<CDxfCircle &>(*elem);
            const double r = std::fabs(c.m_radius);
            AddCandidate({c.m_centre.x + r, c.m_centre.y + r, c.m_centre.z + r});
            AddCandidate({c.m_centre.x - r, c.m_centre.y - r, c.m_centre.z - r});
            break;
        }
        case kDxfArc:
            AddArcCandidates(static_cast<CDxfArc &>(*elem));
            break;
        case kDxfText:
            AddTextCandidates(static_cast<CDxfText &>(*elem));
            break;
        case kDxfSolid:
        case kDxfTrace:
            for (const DxfVec3 &c : static_cast<CDxfSolid &>(*elem).m_corner)
                AddCandidate(c);
            break;
        case kDxfPolyLine: {
            bool any = false;
            for (const auto &v : static_cast<CDxfPolyLine &>(*elem).m_vertices) {
                if (v->m_flags != CDxfVertex::kSplineFrame) {
                    AddCandidate(v->m_point);
                    any = true;
                }
            }
            if (!any)
                AddCandidate(DxfVec3());
            break;
        }
        case kDxfDimension: {
            auto &d = static_cast<CDxfDimension &>(*elem);
            AddCandidate({d.m_defPoint.x, d.m_defPoint.y, 0.0});
            // A point the file did not give would pull the extents to the origin.
            for (int i = 0; i < 4; ++i) {
                if (d.m_pointRead[i])
                    AddCandidate(d.m_points[i]);
            }
            for (auto &sub : d.m_entities) {
                if (sub->m_type == kDxfText)
                    AddTextCandidates(static_cast<CDxfText &>(*sub));
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}
