// Entity objects of a DXF figure as the reader keeps them.
#pragma once

#include <memory>
#include <string>
#include <vector>

// A point or vector of a figure: x, y, z in drawing units.
struct DxfVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One group of the file: its code line and value line as read.
struct CDxfGroup {
    // Code of a bad code line (value "ERR") or of the end of the file (value "EOF").
    static constexpr int kEndCode = 9999;

    int code = 0;
    std::string codeText;
    std::string value;
};

// Type codes of the entity objects.
enum DxfType : int {
    kDxfNone = 0,
    kDxfPoint = 1,
    kDxfLine = 2,
    kDxfCircle = 3,
    kDxfArc = 4,
    kDxfText = 5,
    kDxfSolid = 6,
    kDxfTrace = 7,
    kDxfPolyLine = 8,
    kDxfVertex = 9,
    kDxfDimension = 10,
    kDxfInsert = 11,
    kDxfEndBlk = 31,
    kDxfLayerEntry = 102,
};

class CDxfElem {
public:
    explicit CDxfElem(int type = kDxfNone) : m_type(type) {}
    virtual ~CDxfElem() = default;
    CDxfElem(const CDxfElem &) = delete;
    CDxfElem &operator=(const CDxfElem &) = delete;

    int m_type;
};

using DxfEntityList = std::vector<std::unique_ptr<CDxfElem>>;

// Layer name, colour number and line-type name; every entity carries its own.
class CDxfLayer : public CDxfElem {
public:
    explicit CDxfLayer(int type = kDxfLayerEntry) : CDxfElem(type) {}

    virtual void SetLayerName(const std::string &name) { m_layerName = name; }
    virtual void SetColor(int color) { m_color = color; }
    virtual void SetLineType(const std::string &lineType) { m_lineType = lineType; }
    virtual std::string GetLayerName() const { return m_layerName; }
    virtual int GetColor() const { return m_color; }
    virtual std::string GetLineType() const { return m_lineType; }

protected:
    std::string m_layerName;
    int m_color = 0;
    std::string m_lineType;
};

class CDxfPoint : public CDxfLayer {
public:
    CDxfPoint() : CDxfLayer(kDxfPoint) {}
    DxfVec3 m_point;
};

class CDxfLine : public CDxfLayer {
public:
    CDxfLine() : CDxfLayer(kDxfLine) {}
    DxfVec3 m_start;
    DxfVec3 m_end;
};

class CDxfCircle : public CDxfLayer {
public:
    CDxfCircle() : CDxfLayer(kDxfCircle) {}
    DxfVec3 m_centre;
    double m_radius = 0.0;
};

class CDxfArc : public CDxfLayer {
public:
    CDxfArc() : CDxfLayer(kDxfArc) {}
    DxfVec3 m_centre;
    double m_radius = 0.0;
    double m_startAngle = 0.0; // degrees
    double m_endAngle = 0.0;   // degrees
};

class CDxfText : public CDxfLayer {
public:
    CDxfText() : CDxfLayer(kDxfText) {}
    std::string m_text; // CP932 bytes
    DxfVec3 m_insert;
    double m_height = 0.0;
    double m_rotation = 0.0; // degrees
    double m_oblique = 0.0;  // degrees
    double m_widthFactor = 1.0;
    int m_hJustify = 0;
    int m_vJustify = 0;
    DxfVec3 m_align;
};

// SOLID and TRACE: four corners.
class CDxfSolid : public CDxfLayer {
public:
    CDxfSolid() : CDxfLayer(kDxfSolid) {}
    DxfVec3 m_corner[4];

protected:
    explicit CDxfSolid(int type) : CDxfLayer(type) {}
};

class CDxfTrace : public CDxfSolid {
public:
    CDxfTrace() : CDxfSolid(kDxfTrace) {}
};

class CDxfVertex : public CDxfLayer {
public:
    // Group-70 flag values.
    enum Flags : int {
        kSplineFrame = 16,  // a spline frame control point: not drawn
    };

    CDxfVertex() : CDxfLayer(kDxfVertex) {}
    DxfVec3 m_point;
    int m_flags = 0;
};

class CDxfAccess;

class CDxfPolyLine : public CDxfLayer {
public:
    // Group-70 flag bits.
    enum Flags : int {
        kClosed = 1,
        kMeshClosedN = 32,
        kContinuousPattern = 128,  // line pattern generated along the whole polyline
    };

    CDxfPolyLine() : CDxfLayer(kDxfPolyLine) {}

    // Reads one VERTEX up to the next 0-group, which stays current; false when
    // the vertex was dropped (end of file, bad group or the loop limit).
    bool ReadVertex(CDxfAccess &reader);

    std::vector<std::unique_ptr<CDxfVertex>> m_vertices;
    int m_flags = 0;
};

class CDxfDimension : public CDxfLayer {
public:
    CDxfDimension() : CDxfLayer(kDxfDimension) {}
    std::string m_blockName;
    DxfVec3 m_defPoint;
    DxfVec3 m_points[4];      // groups 13-16 (x, y)
    bool m_pointRead[4] = {}; // whether groups 1n or 2n gave the point
    DxfEntityList m_entities; // the entities of its block
};

class CDxfInsert : public CDxfLayer {
public:
    CDxfInsert() : CDxfLayer(kDxfInsert) {}
    std::string m_blockName;
    DxfVec3 m_insert;
};

// Marks the end of an inserted block in an entity list.
class CDxfEndBlk : public CDxfLayer {
public:
    CDxfEndBlk() : CDxfLayer(kDxfEndBlk) {}
};

// The header of one block definition; its entities stay in the file.
class CDxfBlock {
public:
    virtual ~CDxfBlock() = default;

    std::string m_name;
    long long m_position = 0; // file position just after the name group
    DxfVec3 m_base;           // z is always 0
    std::string m_text;       // group 1
};
