/*
 * Holds the state of one dialog's controls and menu and tells subscribers what changed. Controls
 * sit in a vector in the order they were added, and a map leads from id to position; no control is
 * ever removed, so those positions stay right. A setter finds its control, checks the kind where
 * that matters, stores the new value and then calls Notify, which runs the subscribers before the
 * setter returns. Setting a value that is already held sends no event. Events carry only an id and
 * the sort of change, so subscribers read the new value back from the Form.
 */
#include "form/form.h"

#include <algorithm>

namespace zelvo {

namespace {

bool IsListKind(ControlKind kind) {
    return kind == ControlKind::Choice || kind == ControlKind::ListBox ||
           kind == ControlKind::TabControl;
}

bool IsRangeKind(ControlKind kind) {
    return kind == ControlKind::Slider || kind == ControlKind::ProgressBar;
}

// A negative index fails first, so kFormError from an earlier query can be passed on as an index
// and is simply refused.
bool ValidIndex(const Control& control, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < control.items.size();
}

}  // namespace

void Form::SetCaption(const std::string& caption) {
    if (caption_ != caption) {
        caption_ = caption;
        Notify(kNoControlId, FormChange::Caption);
    }
}

// Both coordinates are stored before the single event, so a subscriber never sees a half-moved
// page.
void Form::Place(int16_t x, int16_t y) {
    if (originX_ != x || originY_ != y) {
        originX_ = x;
        originY_ = y;
        Notify(kNoControlId, FormChange::Placement);
    }
}

// Shares the Placement event with Place, so a subscriber has to look at both the origin and
// IsShown.
void Form::ShowForm(bool show) {
    if (shown_ != show) {
        shown_ = show;
        Notify(kNoControlId, FormChange::Placement);
    }
}

// Adding sends no event, even when subscribers exist. The vector may reallocate as it grows, so a
// pointer obtained from Find must not be kept across this call.
bool Form::AddControl(const Control& control) {
    if (control.id != kNoControlId && index_.count(control.id) != 0) {
        return false;
    }
    if (control.id != kNoControlId) {
        // Taken before the push, the size is the index the new control is about to get. Controls
        // without an id are left out of the map, which is why lookups never find them and only
        // Controls() reaches them.
        index_[control.id] = controls_.size();
    }
    controls_.push_back(control);
    return true;
}

const Control* Form::Find(uint16_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

Control* Form::FindMutable(uint16_t id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

// Gives one null answer for both a missing control and one of the wrong kind, so callers need a
// single test.
Control* Form::FindOfKind(uint16_t id, std::initializer_list<ControlKind> kinds) {
    Control* control = FindMutable(id);
    if (control == nullptr || std::find(kinds.begin(), kinds.end(), control->kind) == kinds.end()) {
        return nullptr;
    }
    return control;
}

bool Form::SetText(uint16_t id, const std::string& text) {
    Control* control = FindMutable(id);
    if (control == nullptr) {
        return false;
    }
    if (control->text != text) {
        control->text = text;
        Notify(id, FormChange::Text);
    }
    return true;
}

// A missing control and an empty text look the same here; Has tells them apart.
std::string Form::GetText(uint16_t id) const {
    const Control* control = Find(id);
    return control == nullptr ? std::string() : control->text;
}

bool Form::Enable(uint16_t id, bool enable) {
    Control* control = FindMutable(id);
    if (control == nullptr) {
        return false;
    }
    if (control->enabled != enable) {
        control->enabled = enable;
        Notify(id, FormChange::Enabled);
    }
    return true;
}

bool Form::IsEnabled(uint16_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->enabled;
}

bool Form::Show(uint16_t id, bool show) {
    Control* control = FindMutable(id);
    if (control == nullptr) {
        return false;
    }
    if (control->visible != show) {
        control->visible = show;
        Notify(id, FormChange::Visible);
    }
    return true;
}

// Answers for the control's own flag only; a visible control on a Form that isn't shown still
// gives true.
bool Form::IsVisible(uint16_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->visible;
}

bool Form::SetCheck(uint16_t id, bool checked) {
    Control* control = FindOfKind(id, {ControlKind::CheckBox});
    if (control == nullptr) {
        return false;
    }
    if (control->checked != checked) {
        control->checked = checked;
        Notify(id, FormChange::Checked);
    }
    return true;
}

bool Form::IsChecked(uint16_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->kind == ControlKind::CheckBox && control->checked;
}

bool Form::SetError(uint16_t id, bool error) {
    Control* control = FindMutable(id);
    if (control == nullptr) {
        return false;
    }
    if (control->error != error) {
        control->error = error;
        Notify(id, FormChange::Error);
    }
    return true;
}

bool Form::HasError(uint16_t id) const {
    const Control* control = Find(id);
    return control != nullptr && control->error;
}

bool Form::SetPicture(uint16_t id, uint16_t pictureId) {
    Control* control = FindOfKind(id, {ControlKind::Picture});
    if (control == nullptr) {
        return false;
    }
    if (control->pictureId != pictureId) {
        control->pictureId = pictureId;
        Notify(id, FormChange::Picture);
    }
    return true;
}

bool Form::SetToolTip(uint16_t id, const std::string& text) {
    Control* control = FindMutable(id);
    if (control == nullptr) {
        return false;
    }
    if (control->toolTip != text) {
        control->toolTip = text;
        Notify(id, FormChange::ToolTip);
    }
    return true;
}

int32_t Form::AddItem(uint16_t id, const std::string& text, uint16_t data) {
    Control* control = FindMutable(id);
    if (control == nullptr || !IsListKind(control->kind)) {
        return kFormError;
    }
    // An append always changes the list, so there is no comparison before the event. The selection
    // stays as it was, even when this is the first item.
    control->items.push_back({text, data});
    Notify(id, FormChange::Items);
    return static_cast<int32_t>(control->items.size() - 1);
}

bool Form::DeleteItem(uint16_t id, int32_t index) {
    Control* control = FindMutable(id);
    if (control == nullptr || !IsListKind(control->kind) || !ValidIndex(*control, index)) {
        return false;
    }
    control->items.erase(control->items.begin() + index);
    Notify(id, FormChange::Items);
    // The selection follows its item; deleting the selected item leaves none.
    if (control->selection == index) {
        control->selection = kFormError;
        Notify(id, FormChange::Selection);
    } else if (control->selection > index) {
        --control->selection;
        Notify(id, FormChange::Selection);
    }
    return true;
}

bool Form::ClearItems(uint16_t id) {
    Control* control = FindMutable(id);
    if (control == nullptr || !IsListKind(control->kind)) {
        return false;
    }
    // Items and selection are tested separately, so clearing a list that is empty and has no
    // selection sends nothing, while clearing a filled one without a selection sends Items alone.
    if (!control->items.empty()) {
        control->items.clear();
        Notify(id, FormChange::Items);
    }
    if (control->selection != kFormError) {
        control->selection = kFormError;
        Notify(id, FormChange::Selection);
    }
    return true;
}

int32_t Form::ItemCount(uint16_t id) const {
    const Control* control = Find(id);
    if (control == nullptr || !IsListKind(control->kind)) {
        return kFormError;
    }
    return static_cast<int32_t>(control->items.size());
}

std::optional<std::string> Form::ItemText(uint16_t id, int32_t index) const {
    const Control* control = Find(id);
    if (control == nullptr || !IsListKind(control->kind) || !ValidIndex(*control, index)) {
        return std::nullopt;
    }
    return control->items[index].text;
}

int32_t Form::ItemData(uint16_t id, int32_t index) const {
    const Control* control = Find(id);
    if (control == nullptr || !IsListKind(control->kind) || !ValidIndex(*control, index)) {
        return kFormError;
    }
    // Widening from 16 bits keeps stored data of 0xFFFF at 65535, distinct from kFormError.
    return control->items[index].data;
}

bool Form::SetItemData(uint16_t id, int32_t index, uint16_t data) {
    Control* control = FindMutable(id);
    if (control == nullptr || !IsListKind(control->kind) || !ValidIndex(*control, index)) {
        return false;
    }
    if (control->items[index].data != data) {
        control->items[index].data = data;
        // Changed data is reported as Items, just like an added or deleted entry.
        Notify(id, FormChange::Items);
    }
    return true;
}

bool Form::SetSelection(uint16_t id, int32_t index) {
    Control* control = FindMutable(id);
    if (control == nullptr || !IsListKind(control->kind)) {
        return false;
    }
    bool valid = ValidIndex(*control, index);
    int32_t selection = valid ? index : kFormError;
    if (control->selection != selection) {
        control->selection = selection;
        Notify(id, FormChange::Selection);
    }
    // In a list of three, index 5 and index -1 both clear the selection, but only -1 counts as
    // success.
    return valid || index == kFormError;
}

int32_t Form::GetSelection(uint16_t id) const {
    const Control* control = Find(id);
    if (control == nullptr || !IsListKind(control->kind)) {
        return kFormError;
    }
    return control->selection;
}

bool Form::SetRange(uint16_t id, int32_t minimum, int32_t maximum) {
    Control* control = FindMutable(id);
    // A reversed range has to be refused here, because std::clamp is undefined when the lower
    // bound exceeds the upper.
    if (control == nullptr || !IsRangeKind(control->kind) || minimum > maximum) {
        return false;
    }
    if (control->rangeMin != minimum || control->rangeMax != maximum) {
        control->rangeMin = minimum;
        control->rangeMax = maximum;
        Notify(id, FormChange::Range);
    }
    // The position must follow the new range. Narrowing 0..100 to 0..50 with the position at 80
    // sends Range, then Position with 50 stored.
    int32_t clamped = std::clamp(control->position, minimum, maximum);
    if (clamped != control->position) {
        control->position = clamped;
        Notify(id, FormChange::Position);
    }
    return true;
}

bool Form::SetPos(uint16_t id, int32_t position) {
    Control* control = FindMutable(id);
    if (control == nullptr || !IsRangeKind(control->kind)) {
        return false;
    }
    // A position outside the range is not an error: 150 in 0..100 is stored as 100 and the answer
    // is true.
    int32_t clamped = std::clamp(position, control->rangeMin, control->rangeMax);
    if (control->position != clamped) {
        control->position = clamped;
        Notify(id, FormChange::Position);
    }
    return true;
}

int32_t Form::GetPos(uint16_t id) const {
    const Control* control = Find(id);
    if (control == nullptr || !IsRangeKind(control->kind)) {
        // 0 is also an ordinary position, so this answer alone doesn't show that the control is
        // missing.
        return 0;
    }
    return control->position;
}

bool Form::SetTick(uint16_t id, int32_t position) {
    Control* control = FindOfKind(id, {ControlKind::Slider});
    if (control == nullptr || position < control->rangeMin || position > control->rangeMax) {
        return false;
    }
    // Keeps the ticks unique and in ascending order; setting one again succeeds without an event.
    if (std::find(control->ticks.begin(), control->ticks.end(), position) == control->ticks.end()) {
        control->ticks.push_back(position);
        std::sort(control->ticks.begin(), control->ticks.end());
        Notify(id, FormChange::Ticks);
    }
    return true;
}

bool Form::ClearTicks(uint16_t id) {
    Control* control = FindOfKind(id, {ControlKind::Slider});
    if (control == nullptr) {
        return false;
    }
    if (!control->ticks.empty()) {
        control->ticks.clear();
        Notify(id, FormChange::Ticks);
    }
    return true;
}

bool Form::SetStep(uint16_t id, int32_t step) {
    Control* control = FindOfKind(id, {ControlKind::ProgressBar});
    if (control == nullptr) {
        return false;
    }
    if (control->step != step) {
        control->step = step;
        Notify(id, FormChange::Step);
    }
    return true;
}

bool Form::StepIt(uint16_t id) {
    Control* control = FindOfKind(id, {ControlKind::ProgressBar});
    if (control == nullptr) {
        return false;
    }
    // The sum is formed in 64 bits, since a position near the int32_t limit plus the step could
    // overflow. Clamping brings it back into the range before narrowing: 95 plus 10 in 0..100
    // gives 100, and a further call changes nothing and sends no event.
    int64_t next = static_cast<int64_t>(control->position) + control->step;
    int32_t clamped =
        static_cast<int32_t>(std::clamp<int64_t>(next, control->rangeMin, control->rangeMax));
    if (clamped != control->position) {
        control->position = clamped;
        Notify(id, FormChange::Position);
    }
    return true;
}

bool Form::AddMenuItem(const MenuItem& item) {
    // Only selectable items need unique ids. Pop-ups carry kNoControlId and must all be accepted,
    // or a second menu could not be added.
    if (!item.popup && item.id != kNoControlId && FindMenuItem(item.id) != nullptr) {
        return false;
    }
    menu_.push_back(item);
    return true;
}

const MenuItem* Form::FindMenuItem(uint16_t id) const {
    if (id == kNoControlId) {
        return nullptr;
    }
    for (const MenuItem& item : menu_) {
        // Pop-ups are skipped even if one has a matching id, so checking and enabling reach only
        // selectable items.
        if (!item.popup && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

MenuItem* Form::FindMenuMutable(uint16_t id) {
    // Casting const away is allowed because this method runs only on a non-const Form, so the item
    // itself isn't const.
    return const_cast<MenuItem*>(static_cast<const Form*>(this)->FindMenuItem(id));
}

bool Form::CheckMenuItem(uint16_t id, bool checked) {
    MenuItem* item = FindMenuMutable(id);
    if (item == nullptr) {
        return false;
    }
    if (item->checked != checked) {
        item->checked = checked;
        Notify(id, FormChange::MenuChecked);
    }
    return true;
}

bool Form::IsMenuItemChecked(uint16_t id) const {
    const MenuItem* item = FindMenuItem(id);
    return item != nullptr && item->checked;
}

bool Form::EnableMenuItem(uint16_t id, bool enable) {
    MenuItem* item = FindMenuMutable(id);
    if (item == nullptr) {
        return false;
    }
    if (item->enabled != enable) {
        item->enabled = enable;
        Notify(id, FormChange::MenuEnabled);
    }
    return true;
}

bool Form::IsMenuItemEnabled(uint16_t id) const {
    const MenuItem* item = FindMenuItem(id);
    return item != nullptr && item->enabled;
}

int Form::Subscribe(Subscriber subscriber) {
    // Tokens count up from 1 and aren't reused, so an old token can't remove a later subscriber;
    // Unsubscribe ignores one it doesn't find.
    int token = nextToken_++;
    subscribers_.emplace_back(token, std::move(subscriber));
    return token;
}

void Form::Unsubscribe(int token) {
    std::erase_if(subscribers_, [token](const auto& entry) { return entry.first == token; });
}

void Form::Notify(uint16_t id, FormChange what) {
    // A subscriber may unsubscribe while it is told; work on a copy of the list.
    auto subscribers = subscribers_;
    // Because of the copy, a subscriber removed during this round is still called for this event,
    // and one added is first called for the next. A subscriber that calls a setter starts a nested
    // round, which finishes before the remaining ones here hear of the outer change. The callables
    // are copied too, so state they hold by value doesn't last between events.
    for (const auto& entry : subscribers) {
        entry.second(FormEvent{id, what});
    }
}

}  // namespace zelvo
