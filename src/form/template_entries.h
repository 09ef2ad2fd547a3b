/*
 * Inline builders that each return one template row, so that a dialog table states only what
 * differs between its controls. A builder fixes the control kind and its usual style flags; a
 * style passed by the caller is added to those flags and cannot remove them. The rows are filled
 * by position: id, kind, text, rectangle, style and bitmap.
 */
#pragma once

// Short spellings of template rows, so the tables read like the resource scripts they replace.

#include <string>

#include "form/dialog_template.h"

namespace zelvo::entries {

// Every dialog of the program is laid out in dialog units of this font.
inline constexpr const char* kDialogFontName = "MS Sans Serif";

// The casts let tables pass plain int sums, which braces would reject as narrowing; values must
// fit into 16 bits.
inline DialogRect Rect(int x, int y, int width, int height) {
    return DialogRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                      static_cast<int16_t>(height)};
}

inline ControlTemplate GroupBox(uint16_t id, std::string text, DialogRect rect) {
    return {id, ControlKind::GroupBox, std::move(text), rect, kStyleNone, 0};
}

inline ControlTemplate Label(uint16_t id, std::string text, DialogRect rect,
                             uint32_t style = kStyleNone) {
    return {id, ControlKind::Static, std::move(text), rect, style, 0};
}

inline ControlTemplate StatusText(uint16_t id, std::string text, DialogRect rect) {
    return {
        id, ControlKind::Static, std::move(text), rect, kStyleSunken | kStyleCentred | kStyleNotify,
        0};
}

// As in a Windows dialog resource, the height takes in the dropped-down list, so it may overlap
// the rows below.
inline ControlTemplate Choice(uint16_t id, DialogRect rect, uint32_t style = kStyleNone) {
    return {id, ControlKind::Choice, "", rect, kStyleVScroll | kStyleTabStop | style, 0};
}

inline ControlTemplate Button(uint16_t id, std::string text, DialogRect rect,
                              uint32_t style = kStyleNone) {
    return {id, ControlKind::Button, std::move(text), rect, kStyleTabStop | style, 0};
}

inline ControlTemplate CheckBox(uint16_t id, std::string text, DialogRect rect) {
    return {id, ControlKind::CheckBox, std::move(text), rect, kStyleAutoCheckBox | kStyleTabStop,
            0};
}

inline ControlTemplate Slider(uint16_t id, DialogRect rect) {
    return {id, ControlKind::Slider, "", rect, kStyleAutoTicks | kStyleTabStop, 0};
}

// The one builder that sets the last field, to its bitmap's resource id; the others leave it 0.
inline ControlTemplate Picture(uint16_t id, uint16_t bitmap, DialogRect rect,
                               uint32_t style = kStyleNone) {
    return {id, ControlKind::Picture, "", rect, style, bitmap};
}

inline ControlTemplate InstructionsEdit(uint16_t id, DialogRect rect, uint32_t style = kStyleNone) {
    return {
        id, ControlKind::Edit, "", rect, kStyleMultiLine | kStyleReadOnly | kStyleVScroll | style,
        0};
}

}  // namespace zelvo::entries
