/*
 * Sets up what a settings transfer needs, with a simulated board in place of a real one, and
 * records what the transfer shows. Read and Write run the real transfer functions over a context
 * built from the members, while Area and PokeArea reach into the board's memory directly, without
 * the link. The fixture only adds the board and runs no discovery itself.
 */
#pragma once

#include <string>
#include <vector>

#include "form/form.h"
#include "form/templates.h"
#include "platform/embedded_resources.h"
#include "platform/prompts.h"
#include "settings/profile_bank.h"
#include "settings/recording_controls.h"
#include "support/sim_link.h"
#include "transfer/settings_transfer.h"

namespace zelvo::test {

// A main window, a bank and its controls over one simulated board, with a record of every text
// the status line showed and of every wiring-layout switch.
struct TransferFixture {
    explicit TransferFixture(const std::string& preset)
        : TransferFixture(*sim::FindBoardPreset(preset)) {}
    explicit TransferFixture(const sim::BoardPreset& preset) : board(s.hid.AddBoard(preset)) {
        // The callback captures this, so the fixture must stay where it was built. Texts set while
        // the form was being built came before it and are not recorded.
        window.Subscribe([this](const FormEvent& event) {
            if (event.id == kStatusLineId && event.what == FormChange::Text) {
                statusTexts.push_back(window.GetText(kStatusLineId));
            }
        });
        // Questions are answered with yes unless a test changes this, so a confirmed read goes
        // ahead.
        prompts.SetDefaultAnswer(true);
    }

    TransferContext Context() {
        return TransferContext{s.link,
                               window,
                               bank,
                               controls,
                               prompts,
                               s.events,
                               resources,
                               s.diagnostics,
                               [this](Form& mainWindow, bool receiver) {
                                   EXPECT_EQ(&mainWindow, &window);
                                   receiverLayouts.push_back(receiver);
                               }};
    }
    bool Read(bool confirm = false) {
        // Built anew for the call; a test that wants write checks or a backup hook takes Context()
        // and sets them itself.
        TransferContext context = Context();
        return ReadSettingsFromBoard(context, confirm);
    }
    bool Write(WriteMode mode = WriteMode::Write) {
        TransferContext context = Context();
        return WriteSettingsToBoard(context, mode);
    }
    // The settings area as the board holds it.
    std::vector<uint8_t> Area() const {
        const sim::MemoryMap& map = board.GetMemory().Map();
        return board.GetMemory().ReadFlash(map.settingsAddress, map.settingsSize);
    }
    void PokeArea(const std::vector<uint8_t>& bytes) {
        board.GetMemory().PokeFlash(board.GetMemory().Map().settingsAddress, bytes);
    }

    // Must stay declared before board, because members are built in this order and board is
    // initialised from s.hid.
    SimLink s;
    sim::Board& board;
    Form window = BuildMainWindowForm();
    ProfileBank bank;
    RecordingControls controls;
    ScriptedPrompts prompts;
    EmbeddedResources resources;
    std::vector<std::string> statusTexts;
    std::vector<bool> receiverLayouts;
};

}  // namespace zelvo::test
