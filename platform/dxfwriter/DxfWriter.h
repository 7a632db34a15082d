// The DXF drawing component of the calculation report: collects lines,
// arcs, circles, texts and water-level marks and saves them as an ASCII DXF
// file (AC1009 layout, texts in CP932 with the code page ANSI_932).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::dxfwriter {

// Result of a component call.
enum class Result {
    Ok,
    NotCreated,         // no component: the caller holds none
    ClassNotRegistered, // the component cannot be found
    NoAggregation,      // the component refuses to be created
    Failed,             // any other failure of creation or of a call
    InvalidArgument,    // a coordinate or size that is not a finite number, an empty path
    WriteFailed,        // the file could not be created or written
};

// The result's name as the component's callers show it.
const char *resultName(Result result);

// A failed component call, raised by the component's users.
class DxfError : public std::runtime_error
{
public:
    explicit DxfError(Result result);
    Result result() const { return m_result; }

private:
    Result m_result;
};

// The component's interface, one operation per slot the report calls.
class IDxfWriter
{
public:
    virtual ~IDxfWriter() = default;

    //----- file

    // Saves the drawing at the path (CP932).
    virtual Result saveAs(const std::string &path) = 0;

    //----- drawing settings

    // Widens the drawing extents to hold the point (the first call sets them).
    virtual Result addExtents(double x, double y) = 0;
    // The drawing attribute of the entities that follow (0 at creation).
    virtual Result attribute(unsigned char *value) = 0;
    virtual Result setAttribute(int value) = 0;
    // Text angle in degrees for the texts that follow (0 at creation).
    virtual Result setTextAngle(double degrees) = 0;

    //----- entities

    virtual Result line(double x1, double y1, double x2, double y2) = 0;
    // Counter-clockwise from the start to the end angle, in degrees.
    virtual Result arc(double x, double y, double radius, double startAngle, double endAngle) = 0;
    virtual Result circle(double x, double y, double radius) = 0;
    // A text (CP932) whose insertion point is its lower-left corner; no
    // height: the default height.
    virtual Result text(double x, double y, const std::string &text, std::optional<double> height) = 0;
    // A water-level mark with its tip at the point; a missing size takes the
    // default size.
    virtual Result mark(double x, double y, std::optional<double> width, std::optional<double> height) = 0;
};

// The ASCII DXF implementation.
class DxfWriter : public IDxfWriter
{
public:
    static constexpr double kDefaultTextHeight = 2.5;
    static constexpr double kDefaultMarkSize = 40.0;
    // A text value longer than this is cut at a character boundary: the
    // figure reader reads lines of at most 254 bytes.
    static constexpr size_t kMaxTextBytes = 250;

    Result saveAs(const std::string &path) override;
    Result addExtents(double x, double y) override;
    Result attribute(unsigned char *value) override;
    Result setAttribute(int value) override;
    Result setTextAngle(double degrees) override;
    Result line(double x1, double y1, double x2, double y2) override;
    Result arc(double x, double y, double radius, double startAngle, double endAngle) override;
    Result circle(double x, double y, double radius) override;
    Result text(double x, double y, const std::string &text, std::optional<double> height) override;
    Result mark(double x, double y, std::optional<double> width, std::optional<double> height) override;

    // The whole file as it is saved (CP932, CR LF).
    std::string document() const;

    // The layer and colour of the entities drawn with an attribute: attribute
    // 0 is layer "0" in colour 7; attribute n is layer "ATTR" + n in colour n.
    static std::string layerName(unsigned char attribute);
    static int colourNumber(unsigned char attribute);
    // The text as it is stored: control bytes become blanks, a lead byte
    // without its trail byte is dropped, and the text is cut to kMaxTextBytes.
    static std::string cleanText(const std::string &text);

private:
    enum class Kind { Line, Arc, Circle, Text };
    struct Entity {
        Kind kind;
        unsigned char attribute;
        double v[5];      // line: x1 y1 x2 y2; arc: x y r start end; circle: x y r; text: x y height angle
        std::string text; // text only
    };

    Result add(Entity entity);

    std::vector<Entity> m_entities;
    bool m_hasExtents = false;
    double m_min[2] = {0, 0};
    double m_max[2] = {0, 0};
    unsigned char m_attribute = 0;
    double m_textAngle = 0;
};

//----- creation (the stand-in for creating the in-process server)

using Factory = std::function<std::unique_ptr<IDxfWriter>(Result &result)>;

// A new component; on failure nullptr with the reason in result.
std::unique_ptr<IDxfWriter> createWriter(Result &result);
// Replaces the way components are made (tests); an empty factory restores
// the ASCII writer.
void setWriterFactory(Factory factory);

}
