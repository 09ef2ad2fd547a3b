#include "shell/cli/cli_session.h"

#include <cstdio>
#include <filesystem>

#include "devicelink/hid/linux_hid_backend.h"
#include "simboard/sim_presets.h"
#include "simboard/sim_state_file.h"

namespace zelvo::cli {

std::unique_ptr<CliSession> CliSession::Open(const CliGlobals& globals) {
    std::unique_ptr<CliSession> session(new CliSession());
    if (globals.simulatePreset.empty()) {
        session->clock_ = std::make_unique<RealClock>();
        session->baseBackend_ = MakeLinuxHidBackend();
    } else {
        const sim::BoardPreset* preset = sim::FindBoardPreset(globals.simulatePreset);
        if (preset == nullptr) {
            std::fprintf(stderr, "No simulated board \"%s\"; presets: %s\n",
                         globals.simulatePreset.c_str(), sim::BoardPresetNames().c_str());
            return nullptr;
        }
        session->clock_ = std::make_unique<VirtualClock>();
        auto sim = std::make_unique<sim::SimHidBackend>(*session->clock_);
        // A keyboard in front of the board, as on most machines.
        sim->AddKeyboard();
        session->simBoard_ = &sim->AddBoard(*preset);
        if (globals.simNoAccess) {
            session->simBoard_->GetFaults().refuseOpen = [](uint32_t) { return true; };
        }
        session->simStateFile_ = globals.simStateFile;
        std::string error;
        if (!globals.simStateFile.empty() && std::filesystem::exists(globals.simStateFile) &&
            !sim::LoadBoardState(*session->simBoard_, globals.simStateFile, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return nullptr;
        }
        session->baseBackend_ = std::move(sim);
    }
    session->backend_ = session->baseBackend_.get();
    if (globals.trace) {
        session->tracing_ =
            std::make_unique<TracingHidBackend>(*session->baseBackend_, *session->clock_, stderr);
        session->backend_ = session->tracing_.get();
    }
    session->link_ =
        std::make_unique<DeviceLink>(*session->backend_, *session->clock_, session->diagnostics_);
    if (!session->link_->LoadDll()) {
        std::fprintf(stderr, "%s: %s\n", kBindFailedCaption, kBindFailedText);
        return nullptr;
    }
    return session;
}

CliSession::~CliSession() {
    if (backend_ != nullptr && backend_->IsBound()) {
        backend_->Release();
    }
}

bool CliSession::Finish() {
    if (simBoard_ == nullptr || simStateFile_.empty()) {
        return true;
    }
    std::string error;
    if (!sim::SaveBoardState(*simBoard_, simStateFile_, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

void RunInSession(CliGlobals& globals, const std::function<int(CliSession&)>& command) {
    std::unique_ptr<CliSession> session = CliSession::Open(globals);
    if (!session) {
        globals.exitCode = 1;
        return;
    }
    globals.exitCode = command(*session);
    if (!session->Finish() && globals.exitCode == 0) {
        globals.exitCode = 1;
    }
}

}  // namespace zelvo::cli
