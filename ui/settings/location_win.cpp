/*
 * Gets the computer's coordinates from the Windows Runtime geolocation classes through
 * hand-declared interfaces. detectComputerLocation starts a worker thread and blocks on a future;
 * the worker asks for access, then for a position, and turns a failure into a text. Inside the
 * worker a failed HRESULT travels as a thrown RuntimeFailure until locationWorker catches it.
 * Caller and worker share the promise, held by both through shared_ptr, so either may end first.
 */
#include "ui/settings/location_win.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>

#include <windows.h>

#include <inspectable.h>
#include <process.h>
#include <roapi.h>
#include <winstring.h>

namespace vl {
namespace {

// The few Windows Runtime interfaces the request needs, declared by their
// binary layout (the SDK headers for them are not part of this tool chain).
struct TimeSpanAbi {
    INT64 duration; // 100 ns units
};

struct BasicGeopositionAbi {
    double latitude;
    double longitude;
    double altitude;
};

// The order of the methods is the order of the vtable slots after those of IInspectable, here and
// in the interfaces below. Methods that are not called must stay in place, or a later call would
// land in the wrong slot.
struct IAsyncInfoAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Status(INT32* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) = 0;
    virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

template <class T> struct IAsyncOperationAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(T* results) = 0;
};

struct IGeopointAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Position(BasicGeopositionAbi* position) = 0;
};

struct IGeocoordinateWithPointAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Point(IGeopointAbi** point) = 0;
};

struct IGeopositionAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Coordinate(IInspectable** coordinate) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CivicAddress(IInspectable** address) = 0;
};

struct IGeolocatorAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_DesiredAccuracy(INT32* accuracy) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DesiredAccuracy(INT32 accuracy) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MovementThreshold(double* threshold) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MovementThreshold(double threshold) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReportInterval(UINT32* interval) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ReportInterval(UINT32 interval) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LocationStatus(INT32* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetGeopositionAsync(IAsyncOperationAbi<IGeopositionAbi*>** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGeopositionAsyncWithAgeAndTimeout(
        TimeSpanAbi maximumAge, TimeSpanAbi timeout, IAsyncOperationAbi<IGeopositionAbi*>** operation) = 0;
};

struct IGeolocatorStaticsAbi : public IInspectable {
    virtual HRESULT STDMETHODCALLTYPE RequestAccessAsync(IAsyncOperationAbi<INT32>** operation) = 0;
};

constexpr GUID kIidAsyncInfo = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidGeolocator = {
    0xA9C3BF62, 0x4524, 0x4989, {0x8A, 0xA9, 0xDE, 0x01, 0x9D, 0x2E, 0x55, 0x1F}};
constexpr GUID kIidGeolocatorStatics = {
    0x9A8E7571, 0x2DF5, 0x4591, {0x9F, 0x87, 0xEB, 0x5F, 0xD8, 0x94, 0xE9, 0xB7}};
constexpr GUID kIidGeocoordinateWithPoint = {
    0xFEEA0525, 0xD22C, 0x4D46, {0xB5, 0x27, 0x0B, 0x96, 0x06, 0x6F, 0xC7, 0xDB}};

constexpr INT32 kAccessAllowed = 1;
constexpr INT32 kAsyncStarted = 0;
constexpr INT32 kAsyncCompleted = 1;
constexpr INT32 kAsyncCanceled = 2;
// Longer than the 10 seconds askForPosition grants the service for a position, so that a timeout
// there can still arrive as its own error.
constexpr auto kAnswerWait = std::chrono::seconds(15);
// The worker gives up on an operation that never ends after this long.
constexpr auto kOperationLimit = std::chrono::seconds(120);

struct Result {
    bool ok = false;
    double latitude = 0.0;
    double longitude = 0.0;
    std::wstring error;
};

// Releases a COM pointer when the owner goes out of scope.
template <class T> struct ComRef {
    T* p = nullptr;
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p != nullptr) {
            p->Release();
        }
    }
};

// A failed step, carried out of the worker's steps as a Windows Runtime error.
struct RuntimeFailure {
    HRESULT code;
};

// Success codes other than S_OK, such as S_FALSE, pass too.
void check(HRESULT code) {
    if (FAILED(code)) {
        throw RuntimeFailure{code};
    }
}

// The system allocates the buffer itself, so it has to go back through LocalFree once the text is
// copied. System messages usually end in a line break, which is trimmed. A code without a message
// falls back to its signed number: 0x80004005 would read "error -2147467259".
std::wstring runtimeErrorText(HRESULT code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? L"error " + std::to_wstring(static_cast<long>(code)) : text;
}

class RuntimeString {
  public:
    // A throw here skips the destructor, but then no string was created that would need deleting.
    explicit RuntimeString(const wchar_t* text) {
        check(WindowsCreateString(text, static_cast<UINT32>(wcslen(text)), &value_));
    }
    ~RuntimeString() { WindowsDeleteString(value_); }
    RuntimeString(const RuntimeString&) = delete;
    RuntimeString& operator=(const RuntimeString&) = delete;
    HSTRING get() const { return value_; }

  private:
    HSTRING value_ = nullptr;
};

const wchar_t* kGeolocatorClass = L"Windows.Devices.Geolocation.Geolocator";

// The class's statics, obtained once per process; a failure is not kept, so a
// later request tries again. The worker stays in the multithreaded apartment
// for its life, so the cached pointer stays valid.
IGeolocatorStaticsAbi* geolocatorStatics() {
    static std::mutex mutex;
    static IGeolocatorStaticsAbi* statics = nullptr;
    // Held during the activation as well, so two workers cannot both fetch the factory and
    // overwrite the one pointer.
    const std::lock_guard<std::mutex> lock(mutex);
    if (statics == nullptr) {
        const RuntimeString name(kGeolocatorClass);
        check(RoGetActivationFactory(name.get(), kIidGeolocatorStatics, reinterpret_cast<void**>(&statics)));
    }
    return statics;
}

// Waits for an operation and returns its results.
template <class T> T waitForResults(IAsyncOperationAbi<T>* operation) {
    ComRef<IAsyncInfoAbi> info;
    check(operation->QueryInterface(kIidAsyncInfo, reinterpret_cast<void**>(&info.p)));
    const auto deadline = std::chrono::steady_clock::now() + kOperationLimit;
    INT32 status = kAsyncStarted;
    // Polls about every 20 ms and ends on completion, cancellation, an error or a status call that
    // fails.
    while (SUCCEEDED(info.p->get_Status(&status)) && status == kAsyncStarted) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Cancel only asks the operation to stop; the end is not awaited, and the throw
            // finishes this request.
            info.p->Cancel();
            throw RuntimeFailure{HRESULT_FROM_WIN32(ERROR_TIMEOUT)};
        }
        Sleep(20);
    }
    if (status != kAsyncCompleted) {
        // E_FAIL remains if get_ErrorCode cannot deliver a code.
        HRESULT code = E_FAIL;
        info.p->get_ErrorCode(&code);
        throw RuntimeFailure{status == kAsyncCanceled ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : code};
    }
    // For an interface pointer the caller receives a reference and must release it; askForPosition
    // puts it into a ComRef at once.
    T results{};
    check(operation->GetResults(&results));
    return results;
}

// A failing step leaves by exception, and the ComRefs then release what was obtained so far,
// newest first. Denied access is instead returned as a Result with its own text.
Result askForPosition() {
    Result result;
    ComRef<IAsyncOperationAbi<INT32>> access;
    check(geolocatorStatics()->RequestAccessAsync(&access.p));
    if (waitForResults(access.p) != kAccessAllowed) {
        result.error = L"location access is turned off for desktop apps";
        return result;
    }
    ComRef<IInspectable> instance;
    const RuntimeString name(kGeolocatorClass);
    check(RoActivateInstance(name.get(), &instance.p));
    ComRef<IGeolocatorAbi> locator;
    check(instance.p->QueryInterface(kIidGeolocator, reinterpret_cast<void**>(&locator.p)));
    check(locator.p->put_DesiredAccuracy(0)); // PositionAccuracy::Default
    ComRef<IAsyncOperationAbi<IGeopositionAbi*>> request;
    // Both spans count 100 ns units: 3000000000 accepts a known position up to 300 seconds old,
    // and 100000000 gives the service 10 seconds to find a new one.
    check(locator.p->GetGeopositionAsyncWithAgeAndTimeout(TimeSpanAbi{3000000000LL}, TimeSpanAbi{100000000LL},
                                                          &request.p));
    ComRef<IGeopositionAbi> position;
    position.p = waitForResults(request.p);
    // GetResults may succeed and still leave the pointer null; the calls below would go through
    // it.
    if (position.p == nullptr) {
        throw RuntimeFailure{E_POINTER};
    }
    ComRef<IInspectable> coordinate;
    check(position.p->get_Coordinate(&coordinate.p));
    ComRef<IGeocoordinateWithPointAbi> withPoint;
    check(coordinate.p->QueryInterface(kIidGeocoordinateWithPoint, reinterpret_cast<void**>(&withPoint.p)));
    ComRef<IGeopointAbi> point;
    check(withPoint.p->get_Point(&point.p));
    BasicGeopositionAbi place{};
    check(point.p->get_Position(&place));
    result.ok = true;
    result.latitude = place.latitude;
    result.longitude = place.longitude;
    return result;
}

// No exception may leave a thread function, hence the catch-all. set_value comes after the
// handlers, so success and caught failure alike wake the waiting caller with an answer.
unsigned __stdcall locationWorker(void* argument) {
    // The worker owns its reference to the shared state, so it may finish
    // after the caller stopped waiting.
    std::unique_ptr<std::shared_ptr<std::promise<Result>>> promise(
        static_cast<std::shared_ptr<std::promise<Result>>*>(argument));
    Result result;
    try {
        check(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        result = askForPosition();
    } catch (const RuntimeFailure& failure) {
        result = Result{};
        result.error = runtimeErrorText(failure.code);
    } catch (...) {
        result = Result{};
        result.error = L"the location service failed";
    }
    (*promise)->set_value(result);
    return 0;
}

} // namespace

bool detectComputerLocation(double& latitude, double& longitude, std::wstring& error) {
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> answer = promise->get_future();
    // A second reference on the heap, because the thread takes one raw pointer. After a successful
    // start the worker owns and deletes it; after a failed start it is still owned here.
    auto* workerShare = new std::shared_ptr<std::promise<Result>>(promise);
    const uintptr_t thread = _beginthreadex(nullptr, 0, locationWorker, workerShare, 0, nullptr);
    if (thread == 0) {
        delete workerShare;
        error = L"the location request could not be started";
        return false;
    }
    // Closing the handle does not end the thread; it only gives up the means to wait for it.
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    // Returning early works because a future obtained from a promise does not block in its
    // destructor; the worker later sets a value nobody reads.
    if (answer.wait_for(kAnswerWait) != std::future_status::ready) {
        error = L"no answer within 15 seconds";
        return false;
    }
    const Result result = answer.get();
    if (!result.ok) {
        error = result.error;
        return false;
    }
    // The outputs change only on success, so the caller's earlier coordinates survive a failure.
    latitude = result.latitude;
    longitude = result.longitude;
    return true;
}

} // namespace vl
