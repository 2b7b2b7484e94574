#pragma once
// Intrusive reference counting. Every engine object that can be shared
// (nodes, actions, textures) derives from Ref. A new object starts with a
// count of zero; RefPtr holds one reference each and deletes the object when
// the last one goes. Raw pointers are non-owning.

#include <cassert>
#include <cstddef>
#include <utility>

namespace grove {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    // Deletes the object when the count reaches zero.
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    int getReferenceCount() const { return refCount_; }

  private:
    int refCount_ = 0;
};

template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

  private:
    T* p_ = nullptr;
};

// Constructs a T with a reference held by the returned pointer.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace grove
