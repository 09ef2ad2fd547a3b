#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "devicelink/board_models.h"

namespace zelvo {

namespace board_model_checks {

constexpr bool InFlash(const BoardModel& model, const FlashArea& area) {
    for (const MemoryStretch& stretch : model.memory.Flash()) {
        if (FlashArea{stretch.base, stretch.size}.Holds(area)) {
            return true;
        }
    }
    return false;
}

// Every area of a model lies in its flash, and none overlaps another.
constexpr bool AreasApart(const BoardModel& model) {
    const FlashArea& settings = model.settings.area;
    if (!InFlash(model, settings) || !InFlash(model, model.application) ||
        settings.Overlaps(model.application)) {
        return false;
    }
    if (const std::optional<FlashArea>& binding = model.bindingPage) {
        return InFlash(model, *binding) && !binding->Overlaps(settings) &&
               !binding->Overlaps(model.application);
    }
    return true;
}

constexpr bool SameMemory(const BoardModel& a, const BoardModel& b) {
    const auto flashA = a.memory.Flash();
    const auto flashB = b.memory.Flash();
    return std::equal(flashA.begin(), flashA.end(), flashB.begin(), flashB.end(),
                      [](const MemoryStretch& x, const MemoryStretch& y) {
                          return x.base == y.base && x.size == y.size;
                      });
}

// Models that share a memory layout keep their settings where no other model of it keeps its
// application or binding, and share a settings area only whole.
constexpr bool SettingsApartAcrossModels(const BoardModel& a, const BoardModel& b) {
    if (!SameMemory(a, b)) {
        return true;
    }
    const FlashArea& settings = a.settings.area;
    const FlashArea& other = b.settings.area;
    const bool sameArea = settings.address == other.address && settings.size == other.size;
    return !settings.Overlaps(b.application) &&
           !(b.bindingPage && settings.Overlaps(*b.bindingPage)) &&
           (sameArea || !settings.Overlaps(other));
}

// The settings write erases exactly the area it writes; areas it does not serve it never erases.
constexpr bool ErasePagesFit(const BoardModel& model) {
    const SettingsAreaModel& settings = model.settings;
    if (settings.records == RecordsBlock::None) {
        return settings.erasePages == 0 && !settings.boardBlock;
    }
    return settings.erasePages * kFlashPageBytes == settings.area.size;
}

constexpr bool TypesOverlap(const BoardModel& a, const BoardModel& b) {
    return a.firstType <= b.lastType && b.firstType <= a.lastType;
}

}  // namespace board_model_checks

// What is wrong with a table of models, empty when nothing is: an area that overlaps another of
// its memory or lies outside it, a settings area the write does not erase as it writes it, or a
// type letter two rows before the last both take (the last row takes what the others leave).
constexpr std::string_view BoardModelTableFault(std::span<const BoardModel> models) {
    using namespace board_model_checks;
    if (!std::all_of(models.begin(), models.end(), AreasApart)) {
        return "an area overlaps another of its model or lies outside its flash";
    }
    if (!std::all_of(models.begin(), models.end(), ErasePagesFit)) {
        return "a settings area is not erased as it is written";
    }
    for (size_t i = 0; i < models.size(); ++i) {
        for (size_t j = 0; j < models.size(); ++j) {
            if (!SettingsApartAcrossModels(models[i], models[j])) {
                return "a settings area overlaps another model's area in the same memory";
            }
        }
    }
    for (size_t i = 0; i + 1 < models.size(); ++i) {
        for (size_t j = i + 1; j + 1 < models.size(); ++j) {
            if (TypesOverlap(models[i], models[j])) {
                return "two models take the same type letter";
            }
        }
    }
    return {};
}

}  // namespace zelvo
