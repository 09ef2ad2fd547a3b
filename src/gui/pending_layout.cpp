#include "gui/pending_layout.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace zelvo {

void LayOutPending(wxWindow& topLevel) {
#ifdef __WXGTK3__
    GtkWidget* widget = topLevel.GetHandle();
    if (widget != nullptr && GTK_IS_CONTAINER(widget) && gtk_widget_get_visible(widget)) {
        // What the toolkit's frame clock calls in its layout phase.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_container_check_resize(GTK_CONTAINER(widget));
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
#else
    static_cast<void>(topLevel);
#endif
}

}  // namespace zelvo
