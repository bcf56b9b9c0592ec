#pragma once
// One showing of a modal window, by the protocol every modal window of the
// program follows: the window is created on first access, the caller sets its
// public values (and loads it where loading reads them), shows it through
// ui::ShowModal, reads the results back, and discards it: its Form_Unload
// when it has one, then the object. Each step is the caller's own statement,
// so the caller's error form (OnError) covers each step as before; a window
// that is not discarded by hand is discarded when the holder goes.
//
//   window::ModalWindow<Lib_FrmCons3> w;
//   OnError::Ignore({
//       [&] { w->SQL = sentencia; w->CampoDevuelto = campo; },   // created here
//       [&] { w->Cargar(); },
//       [&] { w.Show(); },               // ui::ShowModal: raises 402 when another modal window is up
//       [&] { ValorDevuelto = w->ValorDevuelto; },
//   });
//   w.Discard();
//
// A window made with arguments comes from a factory:
//   window::ModalWindow<frmReporteDocHasar> w([&] { return std::make_unique<frmReporteDocHasar>(hasarzj, &padre); });
#include "platform/runtime/ui.h"

#include <functional>
#include <memory>

namespace window {

template <class W>
class ModalWindow {
public:
    using Factory = std::function<std::unique_ptr<W>()>;

    ModalWindow() : m_factory([] { return std::make_unique<W>(); }) {}
    explicit ModalWindow(Factory factory) : m_factory(std::move(factory)) {}
    ~ModalWindow()
    {
        try {
            Discard();
        } catch (...) {
            m_window.reset();   // the object goes whatever its unloading raised
        }
    }
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;

    // The window, created on first access.
    W& get()
    {
        if (!m_window)
            m_window = m_factory();
        return *m_window;
    }
    W& operator*() { return get(); }
    W* operator->() { return &get(); }
    bool Created() const { return m_window != nullptr; }

    // Shows the window modally (ui::ShowModal) and returns its result.
    int Show() { return ui::ShowModal(get()); }

    // Unloads (Form_Unload, when the window has one) and destroys the window;
    // nothing when it was never created or is already discarded.
    void Discard()
    {
        if (!m_window)
            return;
        std::unique_ptr<W> w = std::move(m_window);
        if constexpr (requires(W& x) { x.Form_Unload(); })
            w->Form_Unload();
    }

private:
    Factory m_factory;
    std::unique_ptr<W> m_window;
};

} // namespace window
