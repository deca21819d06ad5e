// Dialog templates held as data: per control its id, kind, text, position
// and size in dialog units and its style, so that each window reads as one
// table.
#pragma once

#include <cstdint>
#include <span>

namespace vx40::config {

// Command ids every dialog knows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// A control without an id of its own.
inline constexpr int IDC_STATIC = -1;

enum class ControlKind {
    Label,       // static text
    Edit,        // one-line edit box
    PushButton,
    CheckBox,    // automatic check box (PushLike: drawn as a button that stays pressed)
    GroupBox,    // frame with a caption; the controls inside are its siblings
    ComboBox,    // DropDownList: choice only; otherwise editable
    Bitmap,      // static picture of a bitmap resource
    ProgressBar,
    TrackBar,    // horizontal slider
};

// Control style flags.
enum ControlStyle : uint32_t {
    Plain = 0,
    Hidden = 1u << 0,
    ReadOnly = 1u << 1,
    Centred = 1u << 2,
    DefaultButton = 1u << 3,
    PushLike = 1u << 4,
    DigitsOnly = 1u << 5,
    Sorted = 1u << 6,
    DropDownList = 1u << 7,
    AutoHScroll = 1u << 8,
    Smooth = 1u << 9,
};

// Window style flags.
enum WindowStyle : uint32_t {
    Caption = 1u << 0,
    SystemMenu = 1u << 1, // and with it the close box
    MinimizeBox = 1u << 2,
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char *text; // UTF-8; for a Bitmap the resource name
    int x, y, width, height;
    uint32_t style = Plain;
};

struct DialogTemplate {
    int id;
    const char *caption;
    int width, height;
    const char *font; // the Windows face name; see dialog_font()
    int point_size;
    uint32_t window_style;
    std::span<const ControlTemplate> controls;
};

} // namespace vx40::config
