#pragma once
// The console report of a benchmark program whose figures are ratios: a
// paired benchmark times the thing measured and its baseline in every
// iteration, one right after the other (so both see the same load on a shared
// machine), and leaves per repetition the median of the iterations' ratios in
// the counter "proporcion" and each half's median time in "sujeto_ms" and
// "base_ms"; this report keeps those counters of every repetition and prints
// per benchmark the ratio's min, median and max beside each half's median.
//
//   Pareja p;                        // in a benchmark declared UseManualTime()
//   Pareja p(Reloj::CpuDelHilo);     // both halves single-threaded: time them
//                                    // by this thread's CPU clock, which other
//                                    // processes' load moves far less
//   for (auto _ : state)
//       p.medir(state, [&] { sujeto(); }, [&] { base(); });
//   p.cerrar(state);                 // "proporcion" = subject time / baseline time
//   p.cerrar(state, true);           // ... = baseline time / subject time (a rate)
//   ...
//   InformeProporciones informe({{"BM_X", "<= 1.0"}});
//   benchmark::RunSpecifiedBenchmarks(&informe);
//   informe.imprimir();
//
// The halves take turns going first (even iterations the subject, odd ones the
// baseline), so neither always finds the caches warmed or cooled by the other.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class Reloj {
    Pared,       // elapsed time: needed when a half waits on another thread or process
    CpuDelHilo,  // CPU time of the calling thread only
};

// Times a subject and its baseline in turn; the iteration's time is the
// subject's (benchmarks using it declare UseManualTime()).
class Pareja {
public:
    explicit Pareja(Reloj reloj = Reloj::Pared) : m_reloj(reloj) {}

    template <class Sujeto, class Base>
    double medir(benchmark::State& state, Sujeto&& sujeto, Base&& base)
    {
        double s = 0, b = 0;
        if (m_sujetoPrimero) {
            s = tiempo(sujeto);
            b = tiempo(base);
        } else {
            b = tiempo(base);
            s = tiempo(sujeto);
        }
        m_sujetoPrimero = !m_sujetoPrimero;
        m_sujeto.push_back(s);
        m_base.push_back(b);
        state.SetIterationTime(s);
        return s;
    }

    // Leaves the repetition's figures in the state's counters.
    void cerrar(benchmark::State& state, bool comoTasa = false) const
    {
        std::vector<double> proporciones;
        proporciones.reserve(m_sujeto.size());
        for (std::size_t i = 0; i < m_sujeto.size(); ++i)
            if (m_sujeto[i] > 0 && m_base[i] > 0)
                proporciones.push_back(comoTasa ? m_base[i] / m_sujeto[i] : m_sujeto[i] / m_base[i]);
        if (proporciones.empty())
            return;
        state.counters["proporcion"] = Mediana(proporciones);
        state.counters["sujeto_ms"] = Mediana(m_sujeto) * 1e3;
        state.counters["base_ms"] = Mediana(m_base) * 1e3;
        if (m_reloj == Reloj::CpuDelHilo)
            state.counters["cpu_hilo"] = 1;
    }

    static double Mediana(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }

private:
    template <class F>
    double tiempo(F& f) const
    {
        if (m_reloj == Reloj::CpuDelHilo) {
            const double t0 = CpuDelHilo();
            f();
            return CpuDelHilo() - t0;
        }
        using reloj = std::chrono::steady_clock;
        const auto t0 = reloj::now();
        f();
        return std::chrono::duration<double>(reloj::now() - t0).count();
    }
    static double CpuDelHilo()
    {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    Reloj m_reloj;
    bool m_sujetoPrimero = true;
    std::vector<double> m_sujeto, m_base;
};

class InformeProporciones : public benchmark::ConsoleReporter {
public:
    // Benchmark name (without arguments) -> the goal, as printed.
    explicit InformeProporciones(std::map<std::string, std::string> metas = {}) : m_metas(std::move(metas)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            auto it = r.counters.find("proporcion");
            if (it == r.counters.end())
                continue;
            Figuras& f = m_figuras[r.run_name.str()];
            if (f.proporcion.empty())
                m_orden.push_back(r.run_name.str());
            f.proporcion.push_back(double(it->second));
            f.sujeto.push_back(Contador(r, "sujeto_ms"));
            f.base.push_back(Contador(r, "base_ms"));
            f.cpu = r.counters.count("cpu_hilo") > 0;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void imprimir() const
    {
        if (m_orden.empty())
            return;
        std::printf("\nRatios, one per repetition (each the median of its iterations' paired ratios),\n"
                    "and the median over the repetitions of each half's median time:\n");
        for (const std::string& nombre : m_orden) {
            const Figuras& f = m_figuras.at(nombre);
            std::string meta;
            for (const auto& [familia, texto] : m_metas)
                if (nombre.rfind(familia, 0) == 0 &&
                    (nombre.size() == familia.size() || nombre[familia.size()] == '/'))
                    meta = "  goal " + texto;
            std::printf("  %-44s min %.2f  median %.2f  max %.2f  (n=%zu)  subject %.3f ms  baseline %.3f ms%s%s\n",
                        nombre.c_str(), *std::min_element(f.proporcion.begin(), f.proporcion.end()),
                        Pareja::Mediana(f.proporcion), *std::max_element(f.proporcion.begin(), f.proporcion.end()),
                        f.proporcion.size(), Pareja::Mediana(f.sujeto), Pareja::Mediana(f.base),
                        f.cpu ? "  (thread CPU)" : "", meta.c_str());
        }
    }

private:
    struct Figuras {
        std::vector<double> proporcion, sujeto, base;
        bool cpu = false;
    };
    static double Contador(const Run& r, const char* nombre)
    {
        auto it = r.counters.find(nombre);
        return it == r.counters.end() ? 0.0 : double(it->second);
    }

    std::map<std::string, std::string> m_metas;
    std::map<std::string, Figuras> m_figuras;
    std::vector<std::string> m_orden;
};
