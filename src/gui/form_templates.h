#pragma once

#include "form/dialog_template.h"

namespace zelvo {

// The template a Form was built from, for what the Form does not keep (font, window style);
// nullptr for a Form of no known template.
const DialogTemplate* TemplateOf(const Form& form);

}  // namespace zelvo
