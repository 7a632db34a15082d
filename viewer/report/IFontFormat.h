// The character format interface: runs and formats answer it alike.
#pragma once

#include <string>

#include "platform/dc/DcTypes.h"

// Script codes of a format (GetScript/SetScript): small raised or lowered
// text, or ("cell") raised or lowered text of the full width.
enum ScriptCode : int {
    kScriptNone = 0,
    kScriptSuper = 1,
    kScriptSub = 2,
    kScriptCellSuper = 3,
    kScriptCellSub = 4,
};

class IFontFormat {
public:
    virtual int GetSize() const = 0;
    virtual void SetSize(int size) = 0;
    virtual std::string GetFaceName() const = 0;
    virtual void SetFaceName(const std::string &face) = 0;
    virtual int GetRotation() const = 0;
    virtual void SetRotation(int tenths) = 0;
    virtual int GetLineRotation() const = 0;
    virtual void SetLineRotation(int tenths) = 0;
    virtual unsigned char GetStrikeOut() const = 0;
    virtual void SetStrikeOut(unsigned char flag) = 0;
    virtual unsigned char GetUnderline() const = 0;
    virtual void SetUnderline(unsigned char flag) = 0;
    virtual bool IsBold() const = 0;
    virtual void SetBold(int flag) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetItalic(unsigned char flag) = 0;
    virtual bool IsFixedPitch() const = 0;
    virtual void SetFixedPitch(bool flag) = 0;
    virtual int GetScript() const = 0;
    virtual void SetScript(int script) = 0;
    virtual int GetCharSpacing() const = 0;
    virtual void SetCharSpacing(int spacing) = 0;
    virtual platform::dc::ColorRef GetTextColor() const = 0;
    virtual void SetTextColor(platform::dc::ColorRef color) = 0;
    virtual int GetBackColor() const = 0;
    virtual void SetBackColor(int color) = 0;
    virtual bool IsSuperscript() const = 0;
    virtual bool IsSubscript() const = 0;
    virtual bool IsCellSuperscript() const = 0;
    virtual bool IsCellSubscript() const = 0;

protected:
    // Formats are never deleted through the interface.
    ~IFontFormat() = default;
};

// Colour values with a meaning of their own in the setters.
constexpr platform::dc::ColorRef kSysWindowTextColor = static_cast<platform::dc::ColorRef>(-2);
constexpr int kSysWindowColor = -2;
constexpr int kNoBackColor = -1;
