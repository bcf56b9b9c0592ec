#pragma once
// A replaceable hook replaced for the length of a scope: the guard keeps the
// slot's value and puts it back when it goes, whatever happens in between.
// Every hook of the program is a slot (a `T&` that outlives the guard), so a
// test that replaces one cannot leave it changed for the next:
//
//   Sustituto fin(DB_Dll::FinPrograma(), [&] { ++fines; });
//   Sustituto confidencial(DB_Dll::Confidencialidad(), [] { return true; });
//   Sustituto reloj(vb::Reloj(), [] { return QDateTime(...); });
//   Sustituto servicios(Form1::servicios());   // members written below are undone
#include <utility>

template <class T>
class Sustituto {
public:
    template <class U>
    Sustituto(T& slot, U&& nuevo) : slot_(slot), previo_(std::move(slot))
    {
        slot_ = std::forward<U>(nuevo);
    }
    // Keeps the slot's value only: whatever the scope writes to it is undone.
    explicit Sustituto(T& slot) : slot_(slot), previo_(slot) {}
    ~Sustituto() { slot_ = std::move(previo_); }
    Sustituto(const Sustituto&) = delete;
    Sustituto& operator=(const Sustituto&) = delete;

    // The value the slot held before the guard.
    const T& previo() const { return previo_; }

private:
    T& slot_;
    T previo_;
};

template <class T, class U>
Sustituto(T&, U&&) -> Sustituto<T>;
template <class T>
Sustituto(T&) -> Sustituto<T>;
