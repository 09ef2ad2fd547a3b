// The programs the tests start, and the window logic they drive in this process, save the boards'
// settings under the user's state folder before they change a board. A test run keeps those in a
// folder of its own, never in the home of the user who runs the tests.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestStateHome {
  public:
    TestStateHome() {
        std::string name =
            (std::filesystem::temp_directory_path() / "zelvo-test-state-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) {
            path_ = name;
            ::setenv("XDG_STATE_HOME", name.c_str(), 1);
        } else {
            // Nowhere of our own: a relative value makes every backup fail rather than land at
            // home.
            ::setenv("XDG_STATE_HOME", "no-state-folder-for-tests", 1);
            ::unsetenv("HOME");
        }
    }
    ~TestStateHome() {
        std::error_code error;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, error);
        }
    }

  private:
    std::filesystem::path path_;
};

const TestStateHome stateHome;

}  // namespace
