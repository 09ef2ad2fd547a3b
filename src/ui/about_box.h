#pragma once

#include <string>

#include "form/form.h"

namespace zelvo {

struct AboutText {
    std::string title;    // "About " and the program name
    std::string name;     // the program name
    std::string version;  // "1.0" when the caption carries none
};

// The About box's title and version, read from the main window's caption as shown: the name is
// the caption before the blank in front of its first "(", the version what follows the first
// blank after that "(" (or, without one, the first ".") up to the first ")".
AboutText AboutTextOf(const std::string& caption);

// The About box (template 301, modal). The view shows Form() and hands it every command; the box
// closes on "Ok" (command 1, also the Enter key) and on nothing else.
class AboutBox {
  public:
    // Filled from the caption the main window shows when the box opens.
    explicit AboutBox(const std::string& mainWindowCaption);

    Form& GetForm() { return form_; }
    const Form& GetForm() const { return form_; }

    // True when the command closes the box; its result is then 1.
    bool OnCommand(uint16_t id);
    bool Closed() const { return closed_; }
    int Result() const { return closed_ ? 1 : 0; }

  private:
    Form form_;
    bool closed_ = false;
};

}  // namespace zelvo
