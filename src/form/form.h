#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelvo {

// Controls without an identifier of their own (plain labels). A lookup of this id never finds a
// control; 0xFFFF is no setting either, its slot is above 150.
constexpr uint16_t kNoControlId = 0xFFFF;

// What the list, selection and item-data queries answer for a missing control or item, as the
// dialog messages do (CB_ERR / LB_ERR). Its low 16 bits are 0xFFFF.
constexpr int32_t kFormError = -1;

enum class ControlKind : uint8_t {
    Static,
    GroupBox,
    Button,
    CheckBox,
    Edit,
    Slider,
    Choice,  // drop-down list without an edit field
    ListBox,
    Picture,  // shows a bitmap by resource id
    TabControl,
    ProgressBar,
};

// Style bits of a control as the templates give them. Visibility and enabling are not styles here:
// a template's control starts hidden or disabled through these two bits and the Form then keeps
// the state.
enum ControlStyle : uint32_t {
    kStyleNone = 0,
    kStyleHidden = 1u << 0,
    kStyleDisabled = 1u << 1,
    kStyleCentred = 1u << 2,
    kStyleSunken = 1u << 3,
    kStyleNotify = 1u << 4,  // a static that sends clicks
    kStyleMultiLine = 1u << 5,
    kStyleReadOnly = 1u << 6,
    kStyleVScroll = 1u << 7,
    kStyleDefaultButton = 1u << 8,
    kStyleAutoCheckBox = 1u << 9,
    kStyleTabStop = 1u << 10,
    kStyleAutoTicks = 1u << 11,  // slider draws its own tick marks besides those set
};

// Position and size in dialog units; the view converts them with the toolkit's own conversion.
struct DialogRect {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    bool operator==(const DialogRect&) const = default;
};

struct ControlItem {
    std::string text;
    uint16_t data = 0;
    bool operator==(const ControlItem&) const = default;
};

struct Control {
    uint16_t id = kNoControlId;
    ControlKind kind = ControlKind::Static;
    std::string text;
    DialogRect rect;
    uint32_t style = kStyleNone;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    // Status colouring: the view paints the control in the error colour while this is set.
    bool error = false;
    std::vector<ControlItem> items;  // choice, list box, tab control
    int32_t selection = kFormError;  // -1: nothing selected
    int32_t rangeMin = 0;            // slider, progress bar
    int32_t rangeMax = 100;
    int32_t position = 0;
    int32_t step = 10;           // progress bar
    std::vector<int32_t> ticks;  // slider
    uint16_t pictureId = 0;      // picture
    std::string toolTip;
};

struct MenuItem {
    uint16_t id = kNoControlId;  // kNoControlId for a pop-up
    std::string text;
    uint8_t depth = 0;  // 0 for the menu bar's pop-ups, 1 for their items, 2 for a sub-menu's
    bool popup = false;
    bool checked = false;
    bool enabled = true;
};

enum class FormChange : uint8_t {
    Caption,
    Placement,  // the Form's own origin or visibility
    Text,
    Enabled,
    Visible,
    Checked,
    Error,
    Items,
    Selection,
    Range,
    Position,
    Ticks,
    Step,
    Picture,
    ToolTip,
    MenuChecked,
    MenuEnabled,
};

struct FormEvent {
    uint16_t id = kNoControlId;  // control or menu item; kNoControlId for the Form itself
    FormChange what = FormChange::Text;
    bool operator==(const FormEvent&) const = default;
};

struct DialogTemplate;
struct MenuTemplate;

// The headless model of one dialog: its controls by id and, for the main window, its menu.
// Every routine that a dialog would answer with "no such control" answers so here (false,
// kFormError, 0 or an empty text), so the same code serves windows whose controls differ.
// Changes are reported to subscribers only when a value really changes.
class Form {
  public:
    using Subscriber = std::function<void(const FormEvent&)>;

    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    Form(Form&&) = default;
    Form& operator=(Form&&) = default;

    uint16_t TemplateId() const { return templateId_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    // Where a child page sits in its parent, in the parent's dialog units.
    int16_t OriginX() const { return originX_; }
    int16_t OriginY() const { return originY_; }
    void Place(int16_t x, int16_t y);
    bool IsShown() const { return shown_; }
    void ShowForm(bool show);

    // Adds a control; false when the id is taken (an id-less control is always added).
    bool AddControl(const Control& control);
    bool Has(uint16_t id) const { return Find(id) != nullptr; }
    const Control* Find(uint16_t id) const;
    const std::vector<Control>& Controls() const { return controls_; }

    bool SetText(uint16_t id, const std::string& text);
    std::string GetText(uint16_t id) const;
    bool Enable(uint16_t id, bool enable);
    bool IsEnabled(uint16_t id) const;
    bool Show(uint16_t id, bool show);
    bool IsVisible(uint16_t id) const;
    // Check boxes only, as CheckDlgButton on anything else does nothing.
    bool SetCheck(uint16_t id, bool checked);
    bool IsChecked(uint16_t id) const;
    bool SetError(uint16_t id, bool error);
    bool HasError(uint16_t id) const;
    bool SetPicture(uint16_t id, uint16_t pictureId);
    bool SetToolTip(uint16_t id, const std::string& text);

    // Choices, list boxes and tab controls.
    // Appends an item and answers its index, or kFormError.
    int32_t AddItem(uint16_t id, const std::string& text, uint16_t data = 0);
    bool DeleteItem(uint16_t id, int32_t index);
    bool ClearItems(uint16_t id);
    int32_t ItemCount(uint16_t id) const;
    std::optional<std::string> ItemText(uint16_t id, int32_t index) const;
    // The item's data zero-extended, or kFormError for a missing control or item.
    int32_t ItemData(uint16_t id, int32_t index) const;
    bool SetItemData(uint16_t id, int32_t index, uint16_t data);
    // -1 clears the selection. An index past the items clears it too and answers false, as
    // CB_SETCURSEL does.
    bool SetSelection(uint16_t id, int32_t index);
    int32_t GetSelection(uint16_t id) const;

    // Sliders and progress bars. The position is kept inside the range, as the controls do.
    bool SetRange(uint16_t id, int32_t minimum, int32_t maximum);
    bool SetPos(uint16_t id, int32_t position);
    int32_t GetPos(uint16_t id) const;
    // A tick outside the range is refused, as TBM_SETTIC refuses it.
    bool SetTick(uint16_t id, int32_t position);
    bool ClearTicks(uint16_t id);
    bool SetStep(uint16_t id, int32_t step);
    // Advances a progress bar by its step, stopping at the end of the range.
    bool StepIt(uint16_t id);

    bool AddMenuItem(const MenuItem& item);
    const MenuItem* FindMenuItem(uint16_t id) const;
    const std::vector<MenuItem>& Menu() const { return menu_; }
    bool CheckMenuItem(uint16_t id, bool checked);
    bool IsMenuItemChecked(uint16_t id) const;
    bool EnableMenuItem(uint16_t id, bool enable);
    bool IsMenuItemEnabled(uint16_t id) const;

    int Subscribe(Subscriber subscriber);
    void Unsubscribe(int token);

  private:
    friend Form BuildForm(const DialogTemplate& dialog);

    Control* FindMutable(uint16_t id);
    Control* FindOfKind(uint16_t id, std::initializer_list<ControlKind> kinds);
    MenuItem* FindMenuMutable(uint16_t id);
    void Notify(uint16_t id, FormChange what);

    uint16_t templateId_ = 0;
    std::string caption_;
    int16_t width_ = 0;
    int16_t height_ = 0;
    int16_t originX_ = 0;
    int16_t originY_ = 0;
    bool shown_ = true;
    std::vector<Control> controls_;
    std::unordered_map<uint16_t, size_t> index_;
    std::vector<MenuItem> menu_;
    std::vector<std::pair<int, Subscriber>> subscribers_;
    int nextToken_ = 1;
};

}  // namespace zelvo
