#pragma once
// A slot run as the application object runs an event (Aplicacion::Protegido):
// an error the slot raises is caught inside the slot and shown to the
// operator once, and the signal returns normally.  No exception may unwind
// through Qt's signal code (Qt does not support it: the emitting control is
// left half-way through its own handler), so every slot that can fail is
// connected through here:
//
//   connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
//   connect(lista, &QListWidget::currentRowChanged, this, window::Protegido([this](int fila) { ... }));
//
// The slot takes all the signal's arguments or none.
#include "platform/window/Aplicacion.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace window {

namespace detalle {
// The slot with all the signal's arguments or none. A template of its own, so
// that the call not made is never compiled (clang compiles a call that does
// not depend on the arguments even where it is never reached).
template <class Slot, class... Args>
void Llama(Slot& slot, Args&&... args)
{
    if constexpr (std::is_invocable_v<Slot&, Args...>)
        std::invoke(slot, std::forward<Args>(args)...);
    else
        std::invoke(slot);
}
} // namespace detalle

template <class Slot>
auto Protegido(Slot slot)
{
    return [slot = std::move(slot)](auto&&... args) mutable -> void {
        static_assert(std::is_invocable_v<Slot&, decltype(args)...> || std::is_invocable_v<Slot&>,
                      "the slot takes all the signal's arguments or none");
        Aplicacion::Protegido([&] {
            detalle::Llama(slot, std::forward<decltype(args)>(args)...);
            return true;
        });
    };
}

} // namespace window
