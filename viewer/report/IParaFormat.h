// The paragraph format interface.
#pragma once

// Paragraph alignments ("@Align=" left, center, right, equally).
enum ParaAlign : int {
    kParaLeft = 0,
    kParaCenter = 1,
    kParaRight = 2,
    kParaEqually = 3,  // characters spread over the width
};

class IParaFormat {
public:
    virtual int GetAlign() const = 0;
    virtual void SetAlign(int align) = 0;
    virtual int GetLineSpacing() const = 0;
    virtual void SetLineSpacing(int spacing) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetWidth(int width) = 0;
    // A spare integer and a spare flag that nothing reads.
    virtual int GetSpare() const = 0;
    virtual void SetSpare(int value) = 0;
    virtual unsigned char GetSpareFlag() const = 0;
    virtual void SetSpareFlag(unsigned char flag) = 0;
    virtual int GetIndent() const = 0;
    virtual void SetIndent(int indent) = 0;

protected:
    ~IParaFormat() = default;
};
