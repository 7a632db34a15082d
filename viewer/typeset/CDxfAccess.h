// Reader of ASCII DXF figure files: entities, layers, block headers and extents.
#pragma once

#include "viewer/typeset/CDxfElem.h"
#include "viewer/typeset/CDxfLinePattern.h"

#include "platform/dc/DcTypes.h"

#include <span>
#include <string>
#include <vector>

class CDxfDBase;
namespace platform::dc {
class DrawDc;
}

struct DxfEntityFields;
struct DxfGroupField;

class CDxfAccess {
public:
    // Open modes accepted by OpenDxf (the values of the framework's file flags).
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        typeText = 0x4000,
    };
    static constexpr unsigned kOpenRead = modeRead | shareDenyNone | typeText;
    static constexpr unsigned kOpenCreate = modeCreate | modeWrite | typeText;

    // Section flags of ReadDxf.
    enum SectionFlags : unsigned {
        kHeader = 0x1,
        kTables = 0x10,
        kBlocks = 0x100,
        kEntities = 0x1000,
        kAllSections = 0x1111,
    };

    // Groups a reading loop reads itself before it gives up its entity.
    static constexpr int kLoopLimit = 100002;
    // Deepest chain of nested block insertions that is expanded.
    static constexpr int kMaxBlockDepth = 64;
    // Entities that block expansion may add to one figure in all.
    static constexpr long long kMaxExpandedEntities = 2000000;

    static constexpr double kInitialMax = -999999999.9999;
    static constexpr double kInitialMin = 999999999.9999;

    CDxfAccess();
    explicit CDxfAccess(const std::string &path, unsigned openMode = kOpenRead);
    virtual ~CDxfAccess();
    CDxfAccess(const CDxfAccess &) = delete;
    CDxfAccess &operator=(const CDxfAccess &) = delete;

    //----- file
    // Path in CP932. False for another mode or an empty path; true otherwise,
    // also when the file cannot be opened (it then reads as an empty figure).
    bool OpenDxf(const std::string &path, unsigned openMode = kOpenRead);
    void Close();
    bool IsOpen() const { return m_open; }
    const std::string &GetFilePath() const { return m_path; }

    //----- reading
    bool ReadDxf(unsigned flags = kAllSections);
    // Reads the next group into the current group.
    void ReadGroup();
    const CDxfGroup &CurrentGroup() const { return m_group; }
    // Code 9999 with "EOF" or "ERR": ends every reading loop.
    bool AtEndGroup() const;
    // Placement offset of INSERT expansion (zero outside it).
    const DxfVec3 &PlacementOffset() const { return m_offset; }

    //----- results
    const DxfEntityList &Entities() const { return *m_entities; }
    size_t GetEntityCount() const { return m_entities ? m_entities->size() : 0; }
    const std::vector<std::unique_ptr<CDxfLayer>> &Layers() const { return m_layers; }
    const std::vector<std::unique_ptr<CDxfBlock>> &Blocks() const { return m_blocks; }
    // Section positions: just after the name of HEADER, TABLES, BLOCKS, ENTITIES; 0 when absent.
    long long SectionPosition(int index) const { return m_sections[index]; }

    //----- extents
    bool CalcExtents();
    const DxfVec3 &GetMax() const { return m_max; }
    const DxfVec3 &GetMin() const { return m_min; }
    // True once some entity gave an extents candidate.
    bool HasExtents() const { return m_max.x >= m_min.x && m_max.y >= m_min.y; }

    //----- drawing (into the settings' frame)
    // Draws the entities fitted into the frame; through the settings' bitmap
    // on screens when useBitmap is set, directly on printers. Always true.
    bool Draw(platform::dc::DrawDc &target, CDxfDBase &settings, bool useBitmap);
    // A figure point in logical units: absolute on the page, or relative to
    // the frame's top-left corner (into the bitmap).
    platform::dc::Point WorldToDevice(const CDxfDBase &settings, const DxfVec3 &p, bool absolute) const;
    // Logical units per drawing unit, for radii and text heights; 0 when the
    // frame or the extents have no size.
    double FitScale(const CDxfDBase &settings) const;
    bool IsFreshlyLoaded() const { return m_freshlyLoaded; }
    CDxfLinePattern &LinePattern() { return m_pattern; }

    // Degrees into radians, the angle first brought into -360..360.
    static double DegToRad(double degrees);
    // Characters of a CP932 text (a double-byte pair counts as one).
    static int CharCount(const std::string &text);

protected:
    void Reset();

private:
    enum Section { kSecHeader, kSecTables, kSecBlocks, kSecEntities };
    // What the BLOCKS reader reads: the block definitions, or the entities of
    // one block being expanded.
    enum class ReadMode { Sections, BlockEntities };

    //----- file access
    bool ReadLine(std::string &line);
    long long GetPosition() const { return static_cast<long long>(m_pos); }
    void Seek(long long position);

    //----- sections
    void IndexSections();
    void ReadSections(int section);
    void ReadHeader();
    void ReadTables();
    void ReadLayer();
    void ReadBlocks();
    void ReadBlock();
    void ReadBlockEntities();
    void ReadEntities();
    // Calls the entity reader the current 0-group names; false for other names.
    bool ReadEntity();

    //----- entities
    void ReadPoint();
    void ReadLine();
    void ReadCircle();
    void ReadArc();
    void ReadText();
    void ReadSolid(bool trace);
    void ReadPolyLine();
    void ReadDimension();
    void ReadInsert();
    // Reads the groups of one entity into its fields by the table of group
    // codes (common: with line type, layer and colour) and appends it; an
    // entity cut off by the end of the file or the loop limit is dropped.
    void ReadFields(std::unique_ptr<CDxfLayer> entity, const DxfEntityFields &fields,
                    std::span<const DxfGroupField> rows, bool common);
    void Append(std::unique_ptr<CDxfElem> entity);
    const CDxfBlock *FindBlock(const std::string &name) const;
    // Reads the entities of block into the current list with the offset given.
    void ExpandBlock(const CDxfBlock &block, const DxfVec3 &offset, DxfEntityList *into);

    //----- drawing
    struct Fit {
        bool valid = false; // false: the frame has no size, every point maps to (0, 0)
        double s = 0.0;
        double slackX = 0.0;
        double slackY = 0.0;
    };
    Fit ComputeFit(const CDxfDBase &settings) const;
    void DrawEntities(platform::dc::DrawDc &dc, const DxfEntityList &list, bool absolute);
    void DrawText(platform::dc::DrawDc &dc, const CDxfText &text, bool absolute);

    //----- extents
    void AddCandidate(const DxfVec3 &p);
    void AddTextCandidates(CDxfText &text);
    void AddArcCandidates(const CDxfArc &arc);

    // file
    std::string m_path;
    std::string m_bytes;
    size_t m_pos = 0;
    bool m_open = false;

    long long m_sections[4] = {};
    CDxfGroup m_group;
    DxfVec3 m_offset;
    ReadMode m_readMode = ReadMode::Sections;

    std::vector<std::unique_ptr<CDxfBlock>> m_blocks;
    std::vector<std::unique_ptr<CDxfLayer>> m_layers;
    std::unique_ptr<DxfEntityList> m_entities;
    DxfEntityList *m_current = nullptr;
    CDxfAccess *m_blockSource = nullptr;
    std::vector<const CDxfBlock *> m_expanding;
    long long m_expanded = 0;

    DxfVec3 m_max;
    DxfVec3 m_min;

    CDxfLinePattern m_pattern;
    CDxfDBase *m_settings = nullptr; // not owned
    bool m_useBitmap = false;

protected:
    bool m_freshlyLoaded = false;
};
