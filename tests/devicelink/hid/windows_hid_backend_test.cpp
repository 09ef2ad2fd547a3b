/*
 * Tests the Windows HID backend by replacing the system functions it calls with fakes that log
 * their arguments and play scripted answers. A Rig owns the fake system, the resolver and the
 * backend, and publishes the fake system through a global pointer that the fakes read. A test sets
 * the script, calls the backend, then compares results, the order of calls, the arguments and the
 * virtual time spent. Some tests put DeviceLink or the board listing on top of the backend to
 * check what a failure turns into there. The last test binds the real system modules instead.
 */
#include "devicelink/hid/windows_hid_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devicelink/blocked_board.h"
#include "devicelink/board_listing.h"
#include "devicelink/device_link.h"
#include "devicelink/hid/board_access_hint.h"
#include "devicelink/hid/windows_hid_api.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/system_error_text.h"

// The backend runs against stand-ins for the functions of hid.dll, setupapi.dll and kernel32: the
// fake resolver hands out the fake HID and device-setup functions by name, the kernel32 table is
// filled with fakes. They all report to, and take their answers from, the one FakeSystem of the
// running test. Transfers behave as Windows runs them: starting one resets its event, a pending
// one ends after a while (or not before it is cancelled) and sets the event, and its own result,
// success or an error, is told by GetOverlappedResult. Waits pass on the fake's virtual clock.

namespace zelvo {
namespace {

// The interface class of HID devices. The fake hands it out in FakeGetHidGuid and refuses to
// enumerate another class, so the backend has to carry it from one call to the other.
const GUID kHidClass = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
// Handle values of a 64-bit process, far beyond what an int holds.
const HANDLE kDevice = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FF0'0000'0000'0010ull));
// A second device handle, needed where a test must see which of two open devices a call went to.
const HANDLE kOtherDevice =
    reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FF0'0000'0000'0020ull));
// FakeCreateEvent returns this one value for every event, which also lets FakeCloseHandle tell an
// event from a device in the call log.
const HANDLE kEvent = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xE7E7));
const HDEVINFO kDeviceList = reinterpret_cast<HDEVINFO>(static_cast<uintptr_t>(0x1157));
const PHIDP_PREPARSED_DATA kPreparsed =
    reinterpret_cast<PHIDP_PREPARSED_DATA>(static_cast<uintptr_t>(0x9A9A));

// Holds both the script and the log of a test. Fields such as interfaces, refused, outcome and
// hidAnswers decide what the fakes answer; lists such as calls, opens, transfers and closed record
// what the backend did. Tests may change the script between backend calls.
struct FakeSystem {
    // Modules.
    std::set<std::string> missing;  // modules that do not load, functions that are not there
    std::vector<std::string> loads;
    std::vector<std::string> procedures;
    // Maps a loaded module's handle to its name. The resolver uses it to decide which functions a
    // handle offers, and unloading removes the entry, so what is left here is what the backend
    // still holds.
    std::map<HMODULE, std::string> liveModules;
    std::vector<HMODULE> unloaded;
    // Grows by 0x1000 with each successful load, so loading the same module again gives a new
    // handle and the tests can tell old from new.
    uintptr_t nextModule = 0x10000;

    // What every fake call did, in order.
    std::vector<std::string> calls;
    // The fakes' counterpart of the thread's last error. The backend can see it only through
    // FakeGetLastError, which logs the query.
    DWORD lastError = 0;

    // Device interfaces.
    std::vector<std::string> interfaces;
    GUID classAsked{};
    DWORD classFlags = 0;
    bool classEnumeratorOrParentGiven = false;
    std::vector<DWORD> interfaceIndices;
    std::vector<DWORD> interfaceRecordSizes;
    // Arguments of one detail call. Reading a path takes two: one without a buffer to learn the
    // size, one with a buffer of that size.
    struct DetailCall {
        DWORD index;
        bool withBuffer;
        DWORD bufferSize;
        DWORD recordSize;
    };
    std::vector<DetailCall> detailCalls;
    std::vector<HDEVINFO> destroyed;

    // Opening. A path listed in `refused` does not open for reading and writing (with that
    // error), but still opens for queries.
    HANDLE openResult = kDevice;
    DWORD openError = 0;
    std::map<std::string, DWORD> refused;
    // The handle returned when a path is opened with access 0. Attributes are looked up by handle,
    // so this is how a refused path still leads to its ids.
    std::map<std::string, HANDLE> queryHandles;
    struct OpenCall {
        std::string path;
        DWORD access, share, disposition, flags;
        DWORD securityLength;
        bool securityDescriptor, inherit, templateGiven;
    };
    std::vector<OpenCall> opens;
    std::vector<HANDLE> closed;

    // Transfers. How the next one goes:
    struct Outcome {
        // kPending starts and ends later, kAtOnce is finished when the start call returns, and
        // kFails does not start at all and reports startError.
        enum class Start { kPending, kAtOnce, kFails } start = Start::kPending;
        DWORD startError = ERROR_IO_PENDING;  // when it fails to start
        // A pending transfer ends this long after it started with `endError`; one without an
        // end runs until it is cancelled.
        std::optional<uint32_t> endsAfterMs = 4;
        DWORD endError = ERROR_SUCCESS;
        // Instead of waiting, WaitForSingleObject answers this (WAIT_FAILED, WAIT_ABANDONED).
        std::optional<DWORD> waitAnswer;

        static Outcome EndsAfter(uint32_t ms, DWORD error) {
            Outcome outcome;
            outcome.endsAfterMs = ms;
            outcome.endError = error;
            return outcome;
        }
        // For timeouts: without an end time the transfer finishes only when it is cancelled.
        static Outcome NeverEnds() {
            Outcome outcome;
            outcome.endsAfterMs.reset();
            return outcome;
        }
        static Outcome AtOnce() {
            Outcome outcome;
            outcome.start = Start::kAtOnce;
            return outcome;
        }
        static Outcome FailsToStart(DWORD error) {
            Outcome outcome;
            outcome.start = Start::kFails;
            outcome.startError = error;
            return outcome;
        }
        // Built on NeverEnds, so the transfer is still running when the wait gives its odd answer
        // and the backend has to cancel it.
        static Outcome WaitAnswers(DWORD answer) {
            Outcome outcome = NeverEnds();
            outcome.waitAnswer = answer;
            return outcome;
        }
    };
    Outcome outcome;
    // Moved forward by the fake wait, by the time the transfer took or by the whole timeout.
    // Elapsed time can therefore be compared exactly and the tests do not sleep.
    VirtualClock clock;
    // The board was pulled out: opens fail, transfers fail to start.
    bool removed = false;
    std::vector<uint8_t> inputReport;
    // The reports whose transfers went through, as the board received them.
    std::vector<std::vector<uint8_t>> received;
    std::set<HANDLE> signalled;
    // The current transfer. It stays here after it has ended, because GetOverlappedResult is asked
    // for its result afterwards; the overlapped pointer identifies it for cancelling and for that
    // query.
    struct InFlight {
        HANDLE event;
        const OVERLAPPED* overlapped;
        std::vector<uint8_t> written;
        DWORD length;
        bool ended = false;
        DWORD endError = ERROR_SUCCESS;
    };
    std::optional<InFlight> inFlight;
    struct EventCall {
        bool attributes, manualReset, initialState, name;
    };
    std::vector<EventCall> events;
    struct TransferCall {
        HANDLE device;
        std::vector<uint8_t> written;
        DWORD length;
        bool countGiven;
        const OVERLAPPED* overlapped;
        HANDLE overlappedEvent;
        DWORD offset, offsetHigh;
        bool eventSetAtStart;
    };
    std::vector<TransferCall> transfers;
    std::vector<std::pair<HANDLE, DWORD>> waits;
    std::vector<std::pair<HANDLE, const OVERLAPPED*>> cancelled;
    struct ResultCall {
        HANDLE device;
        const OVERLAPPED* overlapped;
        BOOL wait;
    };
    std::vector<ResultCall> results;

    // HID services.
    BOOLEAN hidAnswers = TRUE;
    std::map<HANDLE, HIDD_ATTRIBUTES> attributes;
    std::vector<ULONG> attributeSizes;
    NTSTATUS capsStatus = HIDP_STATUS_SUCCESS;
    HIDP_CAPS caps{};
    std::vector<PHIDP_PREPARSED_DATA> capsAsked, freed;
    std::vector<uint8_t> stringBytes;
    struct StringCall {
        HANDLE device;
        ULONG index;
        ULONG length;
    };
    std::vector<StringCall> strings;
};

// The fakes must be plain functions with the system's signatures and have no parameter for a
// context, so they reach the running test's state through this pointer. Rig sets it and clears it
// again, which means just one Rig may be alive at a time.
FakeSystem* g = nullptr;

void WINAPI FakeGetHidGuid(LPGUID guid) {
    g->calls.push_back("HidD_GetHidGuid");
    *guid = kHidClass;
}

BOOLEAN WINAPI FakeGetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes) {
    g->calls.push_back("HidD_GetAttributes");
    g->attributeSizes.push_back(attributes->Size);
    const auto known = g->attributes.find(device);
    if (known == g->attributes.end() || !g->hidAnswers) {
        return FALSE;
    }
    // The stored records carry size 0, so the caller's size is kept across the copy. The real
    // function likewise expects the caller to set it before the call.
    const ULONG size = attributes->Size;
    *attributes = known->second;
    attributes->Size = size;
    return TRUE;
}

BOOLEAN WINAPI FakeGetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsed) {
    g->calls.push_back("HidD_GetPreparsedData");
    if (device != kDevice || !g->hidAnswers) {
        return FALSE;
    }
    *preparsed = kPreparsed;
    return TRUE;
}

BOOLEAN WINAPI FakeFreePreparsedData(PHIDP_PREPARSED_DATA preparsed) {
    g->calls.push_back("HidD_FreePreparsedData");
    g->freed.push_back(preparsed);
    return TRUE;
}

NTSTATUS WINAPI FakeGetCaps(PHIDP_PREPARSED_DATA preparsed, PHIDP_CAPS caps) {
    g->calls.push_back("HidP_GetCaps");
    g->capsAsked.push_back(preparsed);
    // On an error status the caller's structure is left as it was, so lengths taken from it
    // without checking the status would be wrong.
    if (g->capsStatus == HIDP_STATUS_SUCCESS) {
        *caps = g->caps;
    }
    return g->capsStatus;
}

// Shared by the serial and the indexed string fakes; the serial is logged with index 0. The bytes
// are copied unchanged up to the shorter of the two lengths, with no terminator added, so what the
// backend adds or converts would show.
BOOLEAN FakeString(HANDLE device, ULONG index, PVOID buffer, ULONG length) {
    g->strings.push_back({device, index, length});
    if (device != kDevice || !g->hidAnswers) {
        return FALSE;
    }
    std::memcpy(buffer, g->stringBytes.data(), std::min<size_t>(length, g->stringBytes.size()));
    return TRUE;
}

BOOLEAN WINAPI FakeGetSerialNumberString(HANDLE device, PVOID buffer, ULONG length) {
    g->calls.push_back("HidD_GetSerialNumberString");
    return FakeString(device, 0, buffer, length);
}

BOOLEAN WINAPI FakeGetIndexedString(HANDLE device, ULONG index, PVOID buffer, ULONG length) {
    g->calls.push_back("HidD_GetIndexedString");
    return FakeString(device, index, buffer, length);
}

// Logs the class, the flags and whether an enumerator or a parent window was passed, since either
// would narrow the search or tie it to a window.
HDEVINFO WINAPI FakeGetClassDevs(const GUID* guid, PCSTR enumerator, HWND parent, DWORD flags) {
    g->calls.push_back("SetupDiGetClassDevsA");
    g->classAsked = *guid;
    g->classFlags = flags;
    g->classEnumeratorOrParentGiven = enumerator != nullptr || parent != nullptr;
    return kDeviceList;
}

WINBOOL WINAPI FakeEnumDeviceInterfaces(HDEVINFO list, PSP_DEVINFO_DATA, const GUID* guid,
                                        DWORD index, PSP_DEVICE_INTERFACE_DATA data) {
    g->calls.push_back("SetupDiEnumDeviceInterfaces");
    g->interfaceIndices.push_back(index);
    g->interfaceRecordSizes.push_back(data->cbSize);
    // The system refuses a record size other than its own.
    if (list != kDeviceList || *guid != kHidClass || data->cbSize != sizeof(*data) ||
        index >= g->interfaces.size()) {
        // This error code is how the system marks the end of the list, so the backend has to go on
        // asking by index until it appears.
        g->lastError = ERROR_NO_MORE_ITEMS;
        return FALSE;
    }
    data->InterfaceClassGuid = kHidClass;
    // Carries the index to FakeGetDeviceInterfaceDetail, which receives this record and not the
    // number itself.
    data->Reserved = index;
    return TRUE;
}

WINBOOL WINAPI FakeGetDeviceInterfaceDetail(HDEVINFO list, PSP_DEVICE_INTERFACE_DATA data,
                                            PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD size,
                                            PDWORD required, PSP_DEVINFO_DATA) {
    g->calls.push_back("SetupDiGetDeviceInterfaceDetailA");
    const DWORD index = static_cast<DWORD>(data->Reserved);
    g->detailCalls.push_back(
        {index, detail != nullptr, size, detail != nullptr ? detail->cbSize : DWORD{0}});
    const std::string& path = g->interfaces.at(index);
    // The size in bytes is the offset of the path inside the record, plus the path and its
    // terminating zero.
    const DWORD needed = static_cast<DWORD>(
        offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
    // The needed size is reported before the buffer is checked, so a call without a buffer fails
    // and still tells the caller how much to allocate.
    if (required != nullptr) {
        *required = needed;
    }
    if (list != kDeviceList || detail == nullptr || size < needed) {
        g->lastError = ERROR_INSUFFICIENT_BUFFER;
        return FALSE;
    }
    // The size field must name the fixed structure and not the whole buffer. Putting the buffer's
    // size there is refused, so the second call would give no path.
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
        g->lastError = ERROR_INVALID_USER_BUFFER;
        return FALSE;
    }
    std::memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
    return TRUE;
}

WINBOOL WINAPI FakeDestroyDeviceInfoList(HDEVINFO list) {
    g->calls.push_back("SetupDiDestroyDeviceInfoList");
    g->destroyed.push_back(list);
    return TRUE;
}

// The checks run in a fixed order: a removed board fails first, then a listed refusal applies to
// opens that ask for access, then an open with access 0 may get its own handle. Whatever is left
// returns openResult.
HANDLE WINAPI FakeCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile) {
    g->calls.push_back("CreateFileA");
    g->opens.push_back({path, access, share, disposition, flags,
                        security != nullptr ? security->nLength : DWORD{0},
                        security != nullptr && security->lpSecurityDescriptor != nullptr,
                        security != nullptr && security->bInheritHandle != FALSE,
                        templateFile != nullptr});
    if (g->removed) {
        g->lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    // Access 0 asks for neither reading nor writing. Windows grants it even where another program
    // holds the device, which is why the backend can use it to ask for ids.
    const bool queryOnly = access == 0;
    if (const auto refusal = g->refused.find(path); refusal != g->refused.end() && !queryOnly) {
        g->lastError = refusal->second;
        return INVALID_HANDLE_VALUE;
    }
    if (const auto query = g->queryHandles.find(path);
        query != g->queryHandles.end() && queryOnly) {
        return query->second;
    }
    // A test makes an open fail by setting openResult to the invalid handle and openError to its
    // reason. The error is stored on success too, when nobody needs to read it.
    g->lastError = g->openError;
    return g->openResult;
}

WINBOOL WINAPI FakeCloseHandle(HANDLE handle) {
    g->calls.push_back(handle == kEvent ? "CloseHandle(event)" : "CloseHandle(device)");
    g->closed.push_back(handle);
    return TRUE;
}

HANDLE WINAPI FakeCreateEvent(LPSECURITY_ATTRIBUTES attributes, WINBOOL manualReset,
                              WINBOOL initialState, LPCSTR name) {
    g->calls.push_back("CreateEventA");
    g->events.push_back(
        {attributes != nullptr, manualReset != FALSE, initialState != FALSE, name != nullptr});
    return kEvent;
}

// The end of the transfer in flight: its event is set, and what it wrote reached the board.
void EndTransfer(DWORD error) {
    // Needs a transfer in flight; the callers check that or have just created one.
    FakeSystem::InFlight& transfer = *g->inFlight;
    transfer.ended = true;
    transfer.endError = error;
    g->signalled.insert(transfer.event);
    // A read has nothing in written, so only writes that succeeded count as received by the board.
    if (error == ERROR_SUCCESS && !transfer.written.empty()) {
        g->received.push_back(transfer.written);
    }
    // Ending with this error also pulls the board out for good: later opens and transfer starts
    // fail from then on.
    if (error == ERROR_DEVICE_NOT_CONNECTED) {
        g->removed = true;
    }
}

WINBOOL StartTransfer(HANDLE device, std::vector<uint8_t> written, DWORD length, LPDWORD count,
                      LPOVERLAPPED overlapped) {
    // Logged before the event is reset below, so the entry shows the event in the state the
    // backend handed it over.
    g->transfers.push_back({device, written, length, count != nullptr, overlapped,
                            overlapped->hEvent, overlapped->Offset, overlapped->OffsetHigh,
                            g->signalled.contains(overlapped->hEvent)});
    // The fake can track one transfer at a time. A second start before the first has ended means
    // that the backend returned without cancelling it.
    if (g->inFlight && !g->inFlight->ended) {
        ADD_FAILURE() << "a transfer started while another was still in flight";
    }
    // Windows resets the event whether or not the transfer gets under way.
    g->signalled.erase(overlapped->hEvent);
    using Start = FakeSystem::Outcome::Start;
    const FakeSystem::Outcome& outcome = g->outcome;
    // Nothing is in flight after a failed start, so a wait or a result query that followed would
    // find no transfer. A removed board overrides the scripted error.
    if (g->removed || outcome.start == Start::kFails) {
        g->inFlight.reset();
        g->lastError = g->removed ? ERROR_DEVICE_NOT_CONNECTED : outcome.startError;
        return FALSE;
    }
    g->inFlight = FakeSystem::InFlight{overlapped->hEvent, overlapped, std::move(written), length};
    if (outcome.start == Start::kAtOnce) {
        // A transfer finished at once still sets its event and keeps its result, so the backend
        // can ask for the outcome in the same way as for a pending one.
        EndTransfer(ERROR_SUCCESS);
        return TRUE;
    }
    g->lastError = ERROR_IO_PENDING;
    return FALSE;
}

WINBOOL WINAPI FakeWriteFile(HANDLE device, LPCVOID buffer, DWORD length, LPDWORD count,
                             LPOVERLAPPED overlapped) {
    g->calls.push_back("WriteFile");
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    return StartTransfer(device, std::vector<uint8_t>(bytes, bytes + length), length, count,
                         overlapped);
}

WINBOOL WINAPI FakeReadFile(HANDLE device, LPVOID buffer, DWORD length, LPDWORD count,
                            LPOVERLAPPED overlapped) {
    g->calls.push_back("ReadFile");
    // The report is in the buffer before the transfer's outcome is known. The backend therefore
    // has to go by the result and not by what the buffer holds.
    std::memcpy(buffer, g->inputReport.data(), std::min<size_t>(length, g->inputReport.size()));
    return StartTransfer(device, {}, length, count, overlapped);
}

// A scripted answer comes first and takes no time. Next, an event that is already set returns at
// once. Otherwise a pending transfer that ends within the timeout moves the clock to its end, and
// the end may fall on the limit: ending after 2600 ms with a timeout of 2600 completes. Anything
// else uses up the whole timeout.
DWORD WINAPI FakeWaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    g->calls.push_back("WaitForSingleObject");
    g->waits.emplace_back(handle, timeoutMs);
    if (g->outcome.waitAnswer) {
        return *g->outcome.waitAnswer;
    }
    if (g->signalled.contains(handle)) {
        return WAIT_OBJECT_0;
    }
    const std::optional<uint32_t> endsAfter = g->outcome.endsAfterMs;
    if (g->inFlight && !g->inFlight->ended && g->inFlight->event == handle && endsAfter &&
        *endsAfter <= timeoutMs) {
        g->clock.Advance(*endsAfter);
        EndTransfer(g->outcome.endError);
        return WAIT_OBJECT_0;
    }
    g->clock.Advance(timeoutMs);
    return WAIT_TIMEOUT;
}

WINBOOL WINAPI FakeCancelIoEx(HANDLE device, LPOVERLAPPED overlapped) {
    g->calls.push_back("CancelIoEx");
    g->cancelled.emplace_back(device, overlapped);
    // Cancelling works only with the record the transfer was started with, and only while it is
    // running.
    if (!g->inFlight || g->inFlight->ended || g->inFlight->overlapped != overlapped) {
        g->lastError = ERROR_NOT_FOUND;
        return FALSE;
    }
    // The cancelled transfer ends with the aborted error and its event is set, so a waiting result
    // query made afterwards returns.
    EndTransfer(ERROR_OPERATION_ABORTED);
    return TRUE;
}

WINBOOL WINAPI FakeGetOverlappedResult(HANDLE device, LPOVERLAPPED overlapped, LPDWORD transferred,
                                       WINBOOL wait) {
    g->calls.push_back("GetOverlappedResult");
    g->results.push_back({device, overlapped, wait});
    *transferred = 0;
    // The query must name the same record as the start, since that is how the system knows which
    // transfer is meant.
    if (!g->inFlight || g->inFlight->overlapped != overlapped) {
        g->lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (!g->inFlight->ended) {
        // Waiting here for a transfer that never ends would hang the program.
        EXPECT_FALSE(wait) << "waited for a transfer that was never cancelled";
        g->lastError = ERROR_IO_INCOMPLETE;
        return FALSE;
    }
    // This is where a transfer that ended within the wait is told apart from one that succeeded:
    // the event is set in both cases, and the error is visible only here.
    if (g->inFlight->endError != ERROR_SUCCESS) {
        g->lastError = g->inFlight->endError;
        return FALSE;
    }
    *transferred = g->inFlight->length;
    return TRUE;
}

DWORD WINAPI FakeGetLastError() {
    // Logging the query lets a test check that the backend asks for the error directly after a
    // start that returned FALSE, before another call could replace it.
    g->calls.push_back("GetLastError");
    return g->lastError;
}

// Converts a typed function pointer to the generic type that a module lookup returns. The step
// through void (*)() matters to GCC, whose cast-function-type warning exempts that type.
template <typename Function>
FARPROC AsProcedure(Function function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Assigning each fake to its member checks it against the system's declaration.
std::map<std::string, FARPROC> FakeProcedures(const std::string& module) {
    HidDllFunctions f;
    f.HidD_GetHidGuid = &FakeGetHidGuid;
    f.HidD_GetAttributes = &FakeGetAttributes;
    f.HidD_GetPreparsedData = &FakeGetPreparsedData;
    f.HidD_FreePreparsedData = &FakeFreePreparsedData;
    f.HidP_GetCaps = &FakeGetCaps;
    f.HidD_GetSerialNumberString = &FakeGetSerialNumberString;
    f.HidD_GetIndexedString = &FakeGetIndexedString;
    f.SetupDiGetClassDevsA = &FakeGetClassDevs;
    f.SetupDiEnumDeviceInterfaces = &FakeEnumDeviceInterfaces;
    f.SetupDiGetDeviceInterfaceDetailA = &FakeGetDeviceInterfaceDetail;
    f.SetupDiDestroyDeviceInfoList = &FakeDestroyDeviceInfoList;
    // Functions are kept by module, so asking the wrong module for a name finds nothing, as it
    // would on the system.
    if (module == "hid.dll") {
        return {{"HidD_GetHidGuid", AsProcedure(f.HidD_GetHidGuid)},
                {"HidD_GetAttributes", AsProcedure(f.HidD_GetAttributes)},
                {"HidD_GetPreparsedData", AsProcedure(f.HidD_GetPreparsedData)},
                {"HidD_FreePreparsedData", AsProcedure(f.HidD_FreePreparsedData)},
                {"HidP_GetCaps", AsProcedure(f.HidP_GetCaps)},
                {"HidD_GetSerialNumberString", AsProcedure(f.HidD_GetSerialNumberString)},
                {"HidD_GetIndexedString", AsProcedure(f.HidD_GetIndexedString)}};
    }
    if (module == "setupapi.dll") {
        return {
            {"SetupDiGetClassDevsA", AsProcedure(f.SetupDiGetClassDevsA)},
            {"SetupDiEnumDeviceInterfaces", AsProcedure(f.SetupDiEnumDeviceInterfaces)},
            {"SetupDiGetDeviceInterfaceDetailA", AsProcedure(f.SetupDiGetDeviceInterfaceDetailA)},
            {"SetupDiDestroyDeviceInfoList", AsProcedure(f.SetupDiDestroyDeviceInfoList)}};
    }
    return {};
}

// Replaces the loading of modules. A name listed in missing fails here, either as a module that
// does not load or as a function that is not found. The attempts are logged before the check, so
// failed ones count as well.
class FakeResolver final : public DllResolver {
  public:
    HMODULE Load(const char* name) override {
        g->loads.push_back(name);
        if (g->missing.contains(name)) {
            return nullptr;
        }
        const auto module = reinterpret_cast<HMODULE>(g->nextModule);
        g->nextModule += 0x1000;
        g->liveModules.emplace(module, name);
        return module;
    }
    FARPROC Procedure(HMODULE module, const char* name) override {
        g->procedures.push_back(name);
        // A handle that was unloaded, or not handed out by Load, offers no functions. Using a
        // stale module after a release would therefore show as a failed lookup.
        const auto it = g->liveModules.find(module);
        if (it == g->liveModules.end() || g->missing.contains(name)) {
            return nullptr;
        }
        const auto procedures = FakeProcedures(it->second);
        const auto procedure = procedures.find(name);
        return procedure == procedures.end() ? nullptr : procedure->second;
    }
    void Unload(HMODULE module) override {
        g->unloaded.push_back(module);
        g->liveModules.erase(module);
    }
};

// The kernel32 functions come as a ready table and not through the resolver. That is why the
// backend can open a device before it is bound.
Kernel32Functions FakeKernel() {
    Kernel32Functions kernel;
    kernel.CreateFileA = &FakeCreateFile;
    kernel.CloseHandle = &FakeCloseHandle;
    kernel.WriteFile = &FakeWriteFile;
    kernel.ReadFile = &FakeReadFile;
    kernel.CreateEventA = &FakeCreateEvent;
    kernel.WaitForSingleObject = &FakeWaitForSingleObject;
    kernel.CancelIoEx = &FakeCancelIoEx;
    kernel.GetOverlappedResult = &FakeGetOverlappedResult;
    kernel.GetLastError = &FakeGetLastError;
    return kernel;
}

// One fake system and a backend on it, for the life of a test or of one case of a table.
struct Rig {
    // The members are built before this body runs, the backend among them, so building a backend
    // must not call a fake: g is not set yet.
    Rig() { g = &fake; }
    ~Rig() {
        // The backend goes first, because its destructor closes handles and unloads modules
        // through fakes that still need g and the fake system.
        backend.reset();
        g = nullptr;
    }
    // Binds and opens the device; the calls so far are forgotten.
    HidBackend::Handle OpenBoundDevice() {
        EXPECT_TRUE(backend->Bind());
        const HidBackend::Handle handle = backend->Open("\\\\?\\hid#vid_16c0&pid_c35c");
        EXPECT_NE(handle, HidBackend::kInvalidHandle);
        // Only the call log is cleared. Other records, such as opens, loads and procedures, still
        // include the bind and the open.
        fake.calls.clear();
        return handle;
    }

    FakeSystem fake;
    FakeResolver resolver;
    // Declared last, since it refers to the resolver and so must be built after it and destroyed
    // before it.
    std::unique_ptr<HidBackend> backend = MakeWindowsHidBackend(resolver, FakeKernel());
};

// The order matters: it is the order in which the backend looks the functions up, and the binding
// test compares the lookups with a prefix of this list.
const std::vector<std::string> kHidFunctions = {
    "HidD_GetHidGuid",        "HidD_GetAttributes", "HidD_GetPreparsedData",
    "HidD_FreePreparsedData", "HidP_GetCaps",       "HidD_GetSerialNumberString",
    "HidD_GetIndexedString"};
const std::vector<std::string> kSetupFunctions = {
    "SetupDiGetClassDevsA", "SetupDiEnumDeviceInterfaces", "SetupDiGetDeviceInterfaceDetailA",
    "SetupDiDestroyDeviceInfoList"};

// Each case hides one module or one function and checks where binding stops. There are 7 functions
// in hid.dll and 4 in setupapi.dll, 11 together. Without HidP_GetCaps, the fifth, 5 lookups are
// made and setupapi.dll is not loaded; without SetupDiGetClassDevsA, 7 + 1 = 8. The failed lookup
// itself is counted.
TEST(WindowsHidBackend, BindsBothModulesOrNothing) {
    std::vector<std::string> functions = kHidFunctions;
    functions.insert(functions.end(), kSetupFunctions.begin(), kSetupFunctions.end());
    const std::vector<std::string> both = {"hid.dll", "setupapi.dll"};
    const std::vector<std::string> hidOnly = {"hid.dll"};
    struct Case {
        const char* missing;
        std::vector<std::string> loads;
        // How many of the functions, in binding order, were looked up before binding ended.
        size_t looked;
    };
    const Case cases[] = {
        {"", both, 11},
        {"hid.dll", hidOnly, 0},
        {"HidD_GetHidGuid", hidOnly, 1},
        {"HidP_GetCaps", hidOnly, 5},
        {"HidD_GetIndexedString", hidOnly, 7},
        {"setupapi.dll", both, 7},
        {"SetupDiGetClassDevsA", both, 8},
        {"SetupDiDestroyDeviceInfoList", both, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Rig rig;
        rig.fake.missing.insert(c.missing);
        // The empty name matches no module and no function, so that case is the one that binds.
        const bool bound = *c.missing == '\0';
        EXPECT_EQ(rig.backend->Bind(), bound);
        EXPECT_EQ(rig.backend->IsBound(), bound);
        EXPECT_EQ(rig.fake.loads, c.loads);
        EXPECT_EQ(rig.fake.procedures,
                  std::vector<std::string>(functions.begin(), functions.begin() + c.looked));
        if (bound) {
            EXPECT_EQ(rig.fake.liveModules.size(), 2u);
            continue;
        }
        // A failed bind must unload what it had loaded, including a complete hid.dll when
        // setupapi.dll is the one that fails.
        EXPECT_TRUE(rig.fake.liveModules.empty());
        // An unbound backend calls none of the functions.
        rig.fake.interfaces = {"\\\\?\\hid#1"};
        EXPECT_TRUE(rig.backend->EnumerateInterfaces().empty());
        // Opening goes through kernel32 and still works unbound, so the handle is real and the
        // calls below fail for want of the services. CreateFileA is then the only entry in the
        // log.
        const HidBackend::Handle handle = rig.backend->Open("\\\\?\\hid#1");
        std::array<uint8_t, 8> bytes{};
        EXPECT_FALSE(rig.backend->GetIndexedString(handle, 244, bytes));
        EXPECT_FALSE(rig.backend->GetSerialNumberString(handle, bytes));
        EXPECT_FALSE(rig.backend->GetAttributes(handle).has_value());
        EXPECT_FALSE(rig.backend->GetCapabilities(handle).has_value());
        EXPECT_EQ(rig.fake.calls, (std::vector<std::string>{"CreateFileA"}));
    }
}

TEST(WindowsHidBackend, BindingAgainForgetsTheEarlierModules) {
    Rig rig;
    ASSERT_TRUE(rig.backend->Bind());
    // Remembers the handles of the first bind. The reload gets different ones, so the comparison
    // below proves that exactly the old pair was unloaded.
    std::set<HMODULE> first;
    for (const auto& [module, name] : rig.fake.liveModules) {
        first.insert(module);
    }
    ASSERT_TRUE(rig.backend->Bind());
    EXPECT_EQ(rig.fake.loads,
              (std::vector<std::string>{"hid.dll", "setupapi.dll", "hid.dll", "setupapi.dll"}));
    EXPECT_EQ(std::set<HMODULE>(rig.fake.unloaded.begin(), rig.fake.unloaded.end()), first);
    EXPECT_EQ(rig.fake.liveModules.size(), 2u);
    EXPECT_TRUE(rig.backend->IsBound());

    rig.backend->Release();
    EXPECT_FALSE(rig.backend->IsBound());
    EXPECT_TRUE(rig.fake.liveModules.empty());
    // Two modules were unloaded by the second bind and two by the release, so none was dropped or
    // unloaded twice.
    EXPECT_EQ(rig.fake.unloaded.size(), 4u);
    EXPECT_TRUE(rig.backend->SpeaksToHardware());
}

TEST(WindowsHidBackend, EnumeratesTheInterfacePathsInOrder) {
    Rig rig;
    ASSERT_TRUE(rig.backend->Bind());
    rig.fake.interfaces = {"\\\\?\\hid#vid_16c0&pid_c35c#7&1a2b&0&0000#{4d1e55b2-f16f}",
                           "\\\\?\\hid#vid_046d&pid_c077#7&3c4d&0&0000#{4d1e55b2-f16f}"};

    EXPECT_EQ(rig.backend->EnumerateInterfaces(), rig.fake.interfaces);

    EXPECT_EQ(rig.fake.classAsked, kHidClass);
    // 0x12 combines DIGCF_PRESENT (0x02) and DIGCF_DEVICEINTERFACE (0x10): the interfaces of
    // devices that are attached now.
    EXPECT_EQ(rig.fake.classFlags, 0x12u);
    EXPECT_FALSE(rig.fake.classEnumeratorOrParentGiven);
    // Every index up to the first that reports no more interfaces.
    EXPECT_EQ(rig.fake.interfaceIndices, (std::vector<DWORD>{0, 1, 2}));
    for (const DWORD size : rig.fake.interfaceRecordSizes) {
        EXPECT_EQ(size, sizeof(SP_DEVICE_INTERFACE_DATA));
    }
    // Per interface: the size asked without a buffer, then the detail read into exactly that
    // many bytes, with the record's size field naming its fixed part.
    const DWORD pathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    // Two interfaces with two calls each. The size query for interface i is entry 2i and the read
    // is entry 2i + 1.
    ASSERT_EQ(rig.fake.detailCalls.size(), 4u);
    for (DWORD index = 0; index < 2; ++index) {
        const auto& ask = rig.fake.detailCalls[2 * index];
        const auto& read = rig.fake.detailCalls[2 * index + 1];
        EXPECT_EQ(ask.index, index);
        EXPECT_FALSE(ask.withBuffer);
        EXPECT_EQ(ask.bufferSize, 0u);
        EXPECT_EQ(read.index, index);
        EXPECT_TRUE(read.withBuffer);
        // The fixed offset, the path and one terminating zero, which is the size the first call
        // reported.
        EXPECT_EQ(read.bufferSize, pathOffset + rig.fake.interfaces[index].size() + 1);
        EXPECT_EQ(read.recordSize, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A));
    }
#ifdef _WIN64
    // The detail record is a four-byte size and one character, padded to 8 on 64-bit Windows. The
    // system checks this number, so a different packing would make each detail call fail.
    EXPECT_EQ(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A), 8u);
    EXPECT_EQ(sizeof(SP_DEVICE_INTERFACE_DATA), 32u);
#endif
    EXPECT_EQ(rig.fake.destroyed, (std::vector<HDEVINFO>{kDeviceList}));
    // The list must be released, and last, because the interface records belong to it.
    EXPECT_EQ(rig.fake.calls.back(), "SetupDiDestroyDeviceInfoList");
}

TEST(WindowsHidBackend, OpensSharedOverlappedAndMapsHandlesToSmallNumbers) {
    Rig rig;
    const std::string path = "\\\\?\\hid#vid_16c0&pid_c35c";
    const HidBackend::Handle first = rig.backend->Open(path);
    // The next open gets another system handle, so the two backend numbers must lead to different
    // devices.
    rig.fake.openResult = kOtherDevice;
    const HidBackend::Handle second = rig.backend->Open(path);
    ASSERT_NE(first, HidBackend::kInvalidHandle);
    ASSERT_NE(second, HidBackend::kInvalidHandle);
    EXPECT_NE(first, second);

    ASSERT_EQ(rig.fake.opens.size(), 2u);
    const FakeSystem::OpenCall& open = rig.fake.opens[0];
    EXPECT_EQ(open.path, path);
    EXPECT_EQ(open.access, GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(open.share, static_cast<DWORD>(FILE_SHARE_READ | FILE_SHARE_WRITE));
    // A security record is passed but grants nothing special: it has no descriptor and the handle
    // is not inherited by child processes.
    EXPECT_EQ(open.securityLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_FALSE(open.securityDescriptor);
    EXPECT_FALSE(open.inherit);
    EXPECT_EQ(open.disposition, static_cast<DWORD>(OPEN_EXISTING));
    // Overlapped mode is what makes timed transfers possible: a read or write can be started,
    // waited for with a limit and cancelled.
    EXPECT_EQ(open.flags, static_cast<DWORD>(FILE_FLAG_WRITE_THROUGH | FILE_FLAG_OVERLAPPED |
                                             FILE_FLAG_NO_BUFFERING));
    EXPECT_FALSE(open.templateGiven);

    // Each number stands for its own system handle.
    rig.backend->Close(first);
    // The second close finds no entry for the number and must not reach the system, where the same
    // handle value might already belong to something else.
    rig.backend->Close(first);
    EXPECT_EQ(rig.fake.closed, (std::vector<HANDLE>{kDevice}));
    std::array<uint8_t, 3> report{0, 1, 2};
    rig.backend->WriteOutputReport(second, report, 500);
    ASSERT_EQ(rig.fake.transfers.size(), 1u);
    EXPECT_EQ(rig.fake.transfers[0].device, kOtherDevice);
    // What is still open goes with the backend.
    rig.backend.reset();
    // The order tells the story: the first device when closed, the event at the end of the write,
    // and the second device when the backend was destroyed.
    EXPECT_EQ(rig.fake.closed, (std::vector<HANDLE>{kDevice, kEvent, kOtherDevice}));
}

TEST(WindowsHidBackend, AFailedOpenKeepsTheSystemsReason) {
    Rig rig;
    rig.fake.openResult = INVALID_HANDLE_VALUE;
    // For a known code the reason is the system's own text. For a code without a text it is the
    // number itself, so 0x2FFFFFFF reads as "Windows error 805306367".
    struct Case {
        DWORD error;
        bool known;
    };
    for (const Case c : {Case{ERROR_ACCESS_DENIED, true}, Case{0x2FFFFFFF, false}}) {
        rig.fake.openError = c.error;
        EXPECT_EQ(rig.backend->Open("\\\\?\\hid#kbd"), HidBackend::kInvalidHandle);
        const std::string reason = rig.backend->LastOpenError();
        EXPECT_FALSE(reason.empty());
        // System messages end with a line break, which has to be trimmed so that the reason can
        // stand inside a line.
        EXPECT_NE(reason.back(), '\n');
        EXPECT_EQ(reason == "Windows error " + std::to_string(c.error), !c.known) << reason;
    }
    // A failed open returns no handle, so there is nothing to close; passing the invalid value to
    // CloseHandle would be wrong.
    EXPECT_TRUE(rig.fake.closed.empty());
}

TEST(WindowsHidBackend, TransfersEndAsWindowsEndsThemWithinTheGivenTime) {
    using Outcome = FakeSystem::Outcome;
    using Start = Outcome::Start;
    const Outcome late = Outcome::NeverEnds();
    // One transfer: its direction, the time allowed, how the fake ends it, and what the backend
    // must return and how long it may take. The results are Windows wait codes as an int: 0 for
    // completed, 0x102 for a timeout, 0x80 for an abandoned wait and -1 for failure.
    struct Case {
        const char* name;
        bool write;
        uint32_t timeoutMs;
        Outcome outcome;
        int result;
        // On the virtual clock, from the start of the transfer to the return.
        uint64_t elapsedMs;
    };
    const std::vector<Case> cases = {
        {"short write ends in time", true, 200, Outcome::EndsAfter(3, ERROR_SUCCESS), 0, 3},
        {"write times out", true, 500, late, 0x102, 500},
        {"long write times out", true, 2600, late, 0x102, 2600},
        {"long write ends in time", true, 2600, Outcome::EndsAfter(2600, ERROR_SUCCESS), 0, 2600},
        {"write done at once", true, 500, Outcome::AtOnce(), 0, 0},
        {"board pulled out during a write", true, 500,
         Outcome::EndsAfter(7, ERROR_DEVICE_NOT_CONNECTED), -1, 7},
        {"write stalled", true, 500, Outcome::EndsAfter(2, ERROR_GEN_FAILURE), -1, 2},
        {"write to a board pulled out before", true, 500,
         Outcome::FailsToStart(ERROR_DEVICE_NOT_CONNECTED), -1, 0},
        {"write on an invalid handle", true, 500, Outcome::FailsToStart(ERROR_INVALID_HANDLE), -1,
         0},
        {"write refused at its start", true, 2600, Outcome::FailsToStart(ERROR_GEN_FAILURE), -1, 0},
        {"abandoned wait", true, 200, Outcome::WaitAnswers(WAIT_ABANDONED), 0x80, 0},
        {"failed wait", true, 200, Outcome::WaitAnswers(WAIT_FAILED), -1, 0},
        {"read ends in time", false, 200, Outcome::EndsAfter(1, ERROR_SUCCESS), 0, 1},
        {"read times out", false, 200, late, 0x102, 200},
        {"board pulled out during a read", false, 200,
         Outcome::EndsAfter(9, ERROR_DEVICE_NOT_CONNECTED), -1, 9},
        {"read on an invalid handle", false, 200, Outcome::FailsToStart(ERROR_INVALID_HANDLE), -1,
         0},
    };
    const std::vector<uint8_t> report = {0x00, 0x11, 0x22, 0x10, 0x44, 0x55, 0x66};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const HidBackend::Handle handle = rig.OpenBoundDevice();
        // Set after the device was opened, so the script applies to the transfer alone.
        rig.fake.outcome = c.outcome;
        rig.fake.inputReport = {0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0x5A};
        std::vector<uint8_t> buffer(65, 0xEE);

        const int result = c.write ? rig.backend->WriteOutputReport(handle, report, c.timeoutMs)
                                   : rig.backend->ReadInputReport(handle, buffer, c.timeoutMs);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(rig.fake.clock.ElapsedMs(), c.elapsedMs);

        // Nothing is left under way to write into the buffer once the call has returned.
        ASSERT_TRUE(!rig.fake.inFlight || rig.fake.inFlight->ended);
        const bool started = c.outcome.start != Start::kFails;
        const bool pending = c.outcome.start == Start::kPending;
        // A pending transfer ends by itself if the wait is not scripted and its end falls within
        // the timeout. In the other pending cases (timeout, abandoned wait, failed wait) it is
        // still running and has to be cancelled before the call returns.
        const bool endedInTime = pending && !c.outcome.waitAnswer && c.outcome.endsAfterMs &&
                                 *c.outcome.endsAfterMs <= c.timeoutMs;
        const bool cancelled = pending && !endedInTime;
        // Builds the expected call sequence from the outcome. A write finished at once gives
        // CreateEventA, WriteFile, GetOverlappedResult and the closing of the event. One that
        // times out adds GetLastError, the wait and CancelIoEx before the result query. One that
        // fails to start goes from GetLastError straight to closing the event.
        std::vector<std::string> expected = {"CreateEventA", c.write ? "WriteFile" : "ReadFile"};
        // The error is asked for only after a start that returned FALSE, where it separates a
        // pending transfer from a failed one.
        if (c.outcome.start != Start::kAtOnce) {
            expected.push_back("GetLastError");
        }
        if (pending) {
            expected.push_back("WaitForSingleObject");
        }
        if (cancelled) {
            expected.push_back("CancelIoEx");
        }
        if (started) {
            expected.push_back("GetOverlappedResult");
        }
        expected.push_back("CloseHandle(event)");
        EXPECT_EQ(rig.fake.calls, expected);

        // A manual-reset event, named by a record at offset 0.
        ASSERT_EQ(rig.fake.events.size(), 1u);
        EXPECT_FALSE(rig.fake.events[0].attributes);
        // The event must stay set after the wait. An auto-reset event would be cleared by the
        // wait, and a result query that waits on it could then block for good.
        EXPECT_TRUE(rig.fake.events[0].manualReset);
        EXPECT_FALSE(rig.fake.events[0].name);
        ASSERT_EQ(rig.fake.transfers.size(), 1u);
        const FakeSystem::TransferCall& transfer = rig.fake.transfers[0];
        EXPECT_EQ(transfer.device, kDevice);
        EXPECT_EQ(transfer.overlappedEvent, kEvent);
        EXPECT_EQ(transfer.offset, 0u);
        EXPECT_EQ(transfer.offsetHigh, 0u);
        // No byte count is requested at the start, since it may be wrong for an overlapped
        // transfer; the count comes from GetOverlappedResult.
        EXPECT_FALSE(transfer.countGiven);
        if (c.write) {
            EXPECT_EQ(transfer.length, report.size());
            EXPECT_EQ(transfer.written, report);
            // Only a transfer that went through counts as written.
            const std::vector<std::vector<uint8_t>> received = {report};
            EXPECT_EQ(rig.fake.received, result == 0 ? received : decltype(received){});
        } else {
            EXPECT_EQ(transfer.length, buffer.size());
        }
        // The whole timeout goes into a single wait, so 2600 ms is passed on as it is and not
        // split into shorter ones.
        const std::vector<std::pair<HANDLE, DWORD>> waits = {{kEvent, DWORD{c.timeoutMs}}};
        EXPECT_EQ(rig.fake.waits, pending ? waits : decltype(waits){});
        // A transfer left under way is cancelled by its own record, and waited for; one that
        // ended is asked, without a wait, how it ended.
        const std::vector<std::pair<HANDLE, const OVERLAPPED*>> cancels = {
            {kDevice, transfer.overlapped}};
        EXPECT_EQ(rig.fake.cancelled, cancelled ? cancels : decltype(cancels){});
        ASSERT_EQ(rig.fake.results.size(), started ? 1u : 0u);
        if (started) {
            EXPECT_EQ(rig.fake.results[0].device, kDevice);
            EXPECT_EQ(rig.fake.results[0].overlapped, transfer.overlapped);
            // Waiting in the result query is right only after a cancel, when the end is certain to
            // come. Until then the buffer and the record may still be in use by the system and
            // must not be given up.
            EXPECT_EQ(rig.fake.results[0].wait != FALSE, cancelled);
        }
        EXPECT_EQ(rig.fake.closed, (std::vector<HANDLE>{kEvent}));
    }
}

// A piece of a block write whose transfer the system ends with the board's removal did not reach
// the board: the write fails, and no commit follows it to the board.
TEST(WindowsHidBackend, APieceEndedByTheBoardsRemovalIsNotWrittenNorCommitted) {
    // Both errors end the first piece after 6 ms and must fail it. They differ in what comes next:
    // a pulled-out board is gone for good, a stalled one is still attached.
    struct Case {
        const char* name;
        DWORD endError;
    };
    for (const Case c :
         {Case{"pulled out", ERROR_DEVICE_NOT_CONNECTED}, Case{"stalled", ERROR_GEN_FAILURE}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_TRUE(rig.backend->Bind());
        Diagnostics diagnostics{nullptr};
        DeviceLink link(*rig.backend, rig.fake.clock, diagnostics);
        // The identity is filled in by hand in place of a discovery; the path tells the link what
        // to open.
        link.Identity().DevicePath = "\\\\?\\hid#vid_16c0&pid_c35c";
        link.Identity().OutputReportLength = 65;
        rig.fake.outcome = FakeSystem::Outcome::EndsAfter(6, c.endError);

        const std::array<uint8_t, kMemMaxWriteBytes> piece = {1, 2, 3, 4, 5, 6, 7, 8};
        // The end of the transfer sets the event within the allowed time, so success cannot be
        // judged by the wait alone. The link has to pass on the error found in the result.
        EXPECT_FALSE(
            link.USBFlashCommand(MEM_WRITE, piece, link.WriteBufferAddress(), kMemMaxWriteBytes));
        EXPECT_EQ(rig.fake.clock.ElapsedMs(), 6u);
        EXPECT_TRUE(rig.fake.received.empty());
        // The stalled board was not removed, so a further write could reach it. The check below
        // holds for a removed board only.
        if (c.endError != ERROR_DEVICE_NOT_CONNECTED) {
            continue;
        }
        // The board is gone: the block write that goes on to its commit gets nothing through.
        const std::vector<uint8_t> block(64, 0x5A);
        EXPECT_FALSE(link.USBFlashWrite(0x4000, block));
        EXPECT_TRUE(rig.fake.received.empty());
        // The count stays at the one transfer of the first piece. With the board gone the opens
        // fail, so the block write does not get as far as starting a transfer.
        EXPECT_EQ(rig.fake.transfers.size(), 1u);
    }
}

// On Windows too a board that another program holds is named, with the system's reason, and the
// hint speaks of Windows.
TEST(WindowsHidBackend, ABoardHeldByAnotherProgramIsNamedWithTheSystemsReason) {
    Rig rig;
    ASSERT_TRUE(rig.backend->Bind());
    const std::string keyboard = "\\\\?\\hid#vid_046d&pid_c31c&mi_00#7&1&0&0000#{4d1e55b2}";
    const std::string board = "\\\\?\\hid#vid_16c0&pid_c35c#7&2&0&0000#{4d1e55b2}";
    rig.fake.interfaces = {keyboard, board};
    // Both interfaces refuse to open for use, with different errors. Only the ids read through the
    // query handles can tell the board from the keyboard.
    rig.fake.refused = {{keyboard, ERROR_ACCESS_DENIED}, {board, ERROR_SHARING_VIOLATION}};
    rig.fake.queryHandles = {{keyboard, kOtherDevice}, {board, kDevice}};
    rig.fake.attributes[kOtherDevice] = HIDD_ATTRIBUTES{0, 0x046D, 0xC31C, 0x0100};
    rig.fake.attributes[kDevice] = HIDD_ATTRIBUTES{0, 0x16C0, 0xC35C, 0x0512};

    const BoardListing listing = ListBoards(*rig.backend);
    EXPECT_TRUE(listing.boards.empty());
    // The keyboard was refused too, but its ids are not a board's, so it must not be reported as a
    // blocked one.
    ASSERT_EQ(listing.blocked.size(), 1u);
    const BlockedBoard& blocked = listing.blocked[0];
    EXPECT_EQ(blocked.path, board);
    EXPECT_EQ(blocked.vendorId, 0x16C0);
    EXPECT_EQ(blocked.productId, 0xC35C);
    EXPECT_EQ(blocked.reason, SystemErrorText(ERROR_SHARING_VIOLATION));
    // Makes sure that the reason is the system's text and not the numeric fallback, which the
    // comparison above would accept if both sides fell back.
    EXPECT_NE(blocked.reason, "Windows error " + std::to_string(ERROR_SHARING_VIOLATION));

    // Each interface: the open for use, refused, then one for queries only, closed again.
    ASSERT_EQ(rig.fake.opens.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const FakeSystem::OpenCall& open = rig.fake.opens[i];
        // Entries 0 and 1 belong to the keyboard, 2 and 3 to the board. Even entries ask for
        // reading and writing, odd ones for access 0.
        EXPECT_EQ(open.path, i < 2 ? keyboard : board);
        EXPECT_EQ(open.access, i % 2 == 0 ? DWORD{GENERIC_READ | GENERIC_WRITE} : DWORD{0});
        EXPECT_EQ(open.share, static_cast<DWORD>(FILE_SHARE_READ | FILE_SHARE_WRITE));
        EXPECT_EQ(open.disposition, static_cast<DWORD>(OPEN_EXISTING));
    }
    // Only the query handles are closed, keyboard first, because the refused opens produced none.
    EXPECT_EQ(rig.fake.closed, (std::vector<HANDLE>{kOtherDevice, kDevice}));

    const std::string text = BlockedBoardsText(listing.blocked);
    EXPECT_NE(text.find(board + " (16c0:c35c): " + blocked.reason + "\n"), std::string::npos);
    EXPECT_NE(text.find(BoardAccessHint()), std::string::npos);
    // The hint depends on the platform: Linux device rules must not be mentioned here, while
    // closing the other program must be.
    EXPECT_EQ(text.find("udev"), std::string::npos);
    EXPECT_NE(text.find("other program"), std::string::npos);

    // Unbound, nothing is asked of the system.
    rig.backend->Release();
    // Cleared so that the check below sees the calls of PeekAttributes alone. It must stop before
    // opening the path, since an unbound backend could not read the ids anyway.
    rig.fake.calls.clear();
    EXPECT_FALSE(rig.backend->PeekAttributes(board).has_value());
    EXPECT_TRUE(rig.fake.calls.empty());
}

TEST(WindowsHidBackend, AReadLeavesTheReportInTheBuffer) {
    Rig rig;
    const HidBackend::Handle handle = rig.OpenBoundDevice();
    rig.fake.inputReport = {0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0x5A, 0x00, 0x01, 0xFF};
    std::vector<uint8_t> buffer(9, 0xEE);
    EXPECT_EQ(rig.backend->ReadInputReport(handle, buffer, 200), HidBackend::kWaitCompleted);
    // The default outcome completes after 4 ms, well within the 200 allowed. All nine bytes must
    // be left as delivered, the leading report id and the zero inside included.
    EXPECT_EQ(buffer, rig.fake.inputReport);
}

TEST(WindowsHidBackend, AnUnknownHandleFailsEveryTransferWithoutAnyCall) {
    Rig rig;
    const HidBackend::Handle handle = rig.OpenBoundDevice();
    std::array<uint8_t, 4> bytes{};
    // One device has been opened, so the next number was not handed out. The call has to fail on
    // the lookup, before an event is created.
    EXPECT_EQ(rig.backend->WriteOutputReport(handle + 1, bytes, 500), HidBackend::kWaitFailed);
    EXPECT_EQ(rig.backend->ReadInputReport(handle + 1, bytes, 200), HidBackend::kWaitFailed);
    EXPECT_FALSE(rig.backend->GetIndexedString(handle + 1, 244, bytes));
    EXPECT_FALSE(rig.backend->GetSerialNumberString(handle + 1, bytes));
    EXPECT_TRUE(rig.fake.calls.empty());
}

TEST(WindowsHidBackend, StringsArriveAsRawBytesOfTheGivenLength) {
    // A lone surrogate, a zero in the middle and an odd count: any conversion would show.
    const std::vector<uint8_t> board = {0x41, 0x00, 0x00, 0xD8, 0x00, 0xFF, 0x7F};
    // A string request: serial or indexed, the buffer's length, and whether the device answers.
    // The sample has 7 bytes, so a length of 8 leaves one filler byte and a length of 5 cuts the
    // string in the middle of a character.
    struct Case {
        bool serial;
        uint32_t index;
        size_t length;
        bool answers;
    };
    const Case cases[] = {
        {false, 244, 8, true},   // an answer: more room than bytes
        {false, 240, 5, true},   // an odd length shorter than the string
        {false, 244, 8, false},  // the board does not answer
        {true, 0, 255, true},    // the serial number's buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Rig rig;
        const HidBackend::Handle handle = rig.OpenBoundDevice();
        rig.fake.stringBytes = board;
        // Changed after the bind and the open, so that only the string request is refused.
        rig.fake.hidAnswers = c.answers;
        std::vector<uint8_t> buffer(c.length, 0xEE);

        const bool ok = c.serial ? rig.backend->GetSerialNumberString(handle, buffer)
                                 : rig.backend->GetIndexedString(handle, c.index, buffer);
        EXPECT_EQ(ok, c.answers);
        ASSERT_EQ(rig.fake.strings.size(), 1u);
        EXPECT_EQ(rig.fake.strings[0].device, kDevice);
        EXPECT_EQ(rig.fake.strings[0].index, c.index);
        // The length is passed on in bytes, unrounded even when odd. Counting in characters here
        // would halve it.
        EXPECT_EQ(rig.fake.strings[0].length, c.length);
        EXPECT_EQ(rig.fake.calls, (std::vector<std::string>{c.serial ? "HidD_GetSerialNumberString"
                                                                     : "HidD_GetIndexedString"}));
        if (!c.answers) {
            continue;
        }
        std::vector<uint8_t> expected(c.length, 0xEE);
        // The expected buffer holds the shorter of string and buffer, and the rest keeps its
        // filler, so an added terminator would be noticed.
        std::copy_n(board.begin(), std::min(board.size(), c.length), expected.begin());
        EXPECT_EQ(buffer, expected);
    }
}

TEST(WindowsHidBackend, AttributesAndReportLengthsComeFromTheHidServices) {
    Rig rig;
    const HidBackend::Handle handle = rig.OpenBoundDevice();
    rig.fake.attributes[kDevice] = HIDD_ATTRIBUTES{0, 0x10C4, 0x82CD, 0x0512};
    const auto attributes = rig.backend->GetAttributes(handle);
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(attributes->vendorId, 0x10C4);
    EXPECT_EQ(attributes->productId, 0x82CD);
    EXPECT_EQ(attributes->versionNumber, 0x0512);
    // The size field has to be set by the backend before the call, because the system uses it to
    // recognise the record.
    EXPECT_EQ(rig.fake.attributeSizes, (std::vector<ULONG>{sizeof(HIDD_ATTRIBUTES)}));
    rig.fake.hidAnswers = FALSE;
    EXPECT_FALSE(rig.backend->GetAttributes(handle).has_value());

    // The two steps of the query can fail separately: fetching the preparsed data, and reading the
    // lengths from it. Both must succeed for a result.
    struct Case {
        BOOLEAN preparsed;
        NTSTATUS status;
        bool lengths;
    };
    const Case cases[] = {
        {TRUE, HIDP_STATUS_SUCCESS, true},
        {TRUE, HIDP_STATUS_INVALID_PREPARSED_DATA, false},
        {FALSE, HIDP_STATUS_SUCCESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The cases share one Rig, so the logs are emptied each time to keep an earlier case from
        // being counted again.
        rig.fake.calls.clear();
        rig.fake.freed.clear();
        rig.fake.capsAsked.clear();
        rig.fake.hidAnswers = c.preparsed;
        rig.fake.capsStatus = c.status;
        rig.fake.caps.InputReportByteLength = 65;
        rig.fake.caps.OutputReportByteLength = 17;

        const auto caps = rig.backend->GetCapabilities(handle);
        ASSERT_EQ(caps.has_value(), c.lengths);
        if (c.lengths) {
            EXPECT_EQ(caps->inputReportByteLength, 65);
            EXPECT_EQ(caps->outputReportByteLength, 17);
        }
        // Preparsed data handed out is handed back, once.
        const std::vector<PHIDP_PREPARSED_DATA> handedOut =
            c.preparsed ? std::vector<PHIDP_PREPARSED_DATA>{kPreparsed}
                        : std::vector<PHIDP_PREPARSED_DATA>{};
        EXPECT_EQ(rig.fake.capsAsked, handedOut);
        // In the second case reading the lengths fails, yet the data must still be freed. In the
        // third none was handed out, so neither the read nor the free may be called.
        EXPECT_EQ(rig.fake.freed, handedOut);
    }
}

// The fakes above are found by the names the backend asks for; the system's own modules must
// answer to the same names.
TEST(WindowsHidBackend, TheSystemsModulesBindByName) {
    // Without arguments the backend uses the real modules and functions. No Rig exists here and g
    // is null, so a fake reached by mistake would crash.
    const std::unique_ptr<HidBackend> backend = MakeWindowsHidBackend();
    ASSERT_TRUE(backend->Bind());
    EXPECT_TRUE(backend->IsBound());
    // The machine may have no HID interface at all, in which case the loop does not run; whatever
    // it has must come with a path.
    for (const std::string& path : backend->EnumerateInterfaces()) {
        EXPECT_FALSE(path.empty());
    }
    // A path that does not exist gives a failure that holds on any machine, so the real error text
    // can be checked for being present.
    EXPECT_EQ(backend->Open("\\\\?\\hid#no_such_device"), HidBackend::kInvalidHandle);
    EXPECT_FALSE(backend->LastOpenError().empty());
    backend->Release();
    EXPECT_FALSE(backend->IsBound());
}

}  // namespace
}  // namespace zelvo
