#pragma once

namespace zelvo {

// Lets the user stop an upload between chunks. An upload that has one enters it as its chunk loop
// starts and leaves it once it has told the board to leave programming, so a stop still lets the
// board out of programming.
class UploadGuard {
  public:
    virtual ~UploadGuard() = default;
    virtual void Enter() = 0;
    // Asked before every chunk; true ends the loop there.
    virtual bool StopBeforeChunk() = 0;
    virtual void Leave() = 0;
};

// Keeps an upload inside its guard (none: nothing) for the object's life.
class GuardedUpload {
  public:
    explicit GuardedUpload(UploadGuard* guard) : guard_(guard) {
        if (guard_ != nullptr) {
            guard_->Enter();
        }
    }
    ~GuardedUpload() {
        if (guard_ != nullptr) {
            guard_->Leave();
        }
    }
    GuardedUpload(const GuardedUpload&) = delete;
    GuardedUpload& operator=(const GuardedUpload&) = delete;

  private:
    UploadGuard* guard_;
};

}  // namespace zelvo
