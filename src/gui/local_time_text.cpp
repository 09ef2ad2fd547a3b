#include "gui/local_time_text.h"

#include <ctime>

#include <wx/datetime.h>
#include <wx/uilocale.h>

#include "gui/wx_text.h"

namespace zelvo {

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const wxDateTime local(static_cast<time_t>(std::chrono::system_clock::to_time_t(time)));
    // The user's locale looked up for its formats only; the process's locale stays as it is.
    const wxUILocale user(wxUILocale::GetSystemLocaleId());
    wxString date = user.GetInfo(wxLOCALE_SHORT_DATE_FMT);
    wxString clock = user.GetInfo(wxLOCALE_TIME_FMT);
    if (date.empty()) {
        date = "%Y-%m-%d";
    }
    if (clock.empty()) {
        clock = "%H:%M:%S";
    }
    return FromWx(local.Format(date + " " + clock));
}

}  // namespace zelvo
