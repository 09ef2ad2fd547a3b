#pragma once

#include <cstdint>
#include <string>

#include "form/form.h"
#include "platform/diagnostics.h"

namespace zelvo {

class ProgressDialog;

// What the progress window shows while the board restarts after an upload.
inline constexpr const char* kRestartingMicrocontrollerText = "Restarting microcontroller";
// "Updating %d bytes", as the progress window shows an upload's size.
std::string UpdatingText(int32_t bytes);
// "Addr %x", the address an upload erases next (with the diagnostics on).
std::string ErasingAddressText(uint32_t address);

// Whoever shows the progress of an upload: the GUI puts a window over the dialog's Form,
// zelvo-cli draws a bar on the terminal. Changes reach it through the Form's subscribers.
class ProgressHost {
  public:
    virtual ~ProgressHost() = default;
    virtual void Opened(ProgressDialog& dialog) = 0;
    virtual void Closed(ProgressDialog& dialog) = 0;
};

// The "USB Flash Upgrade" window of an upload (template 10000): a text and a progress bar. It
// lives from the start of an upload to its end; the host (if any) sees it open and close.
class ProgressDialog {
  public:
    ProgressDialog(ProgressHost* host, const Diagnostics& diagnostics);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    Form& GetForm() { return form_; }
    const Form& GetForm() const { return form_; }

    void SetText(const std::string& text);
    std::string Text() const;
    // The bar runs from 0 to `maximum` in steps of 1 and starts at 0.
    void SetUpBar(uint16_t maximum);
    void Step();
    int32_t Position() const;
    int32_t Maximum() const;

  private:
    ProgressHost* host_;
    Form form_;
};

}  // namespace zelvo
