#pragma once
// The console report of a benchmark program whose figures are ratios: a
// paired benchmark times the thing measured and its baseline back to back in
// every iteration (so both see the same load on a shared machine) and leaves
// their ratio in the counter "proporcion"; this report keeps that counter of
// every repetition and prints min, median and max per benchmark at the end.
//
//   Pareja p;                        // in a benchmark declared UseManualTime()
//   for (auto _ : state)
//       p.medir(state, [&] { sujeto(); }, [&] { base(); });
//   p.cerrar(state);                 // "proporcion" = subject time / baseline time
//   ...
//   InformeProporciones informe({{"BM_X", "<= 1.0"}});
//   benchmark::RunSpecifiedBenchmarks(&informe);
//   informe.imprimir();
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Times a subject and its baseline in turn; the iteration's time is the
// subject's (benchmarks using it declare UseManualTime()).
class Pareja {
public:
    template <class Sujeto, class Base>
    double medir(benchmark::State& state, Sujeto&& sujeto, Base&& base)
    {
        using reloj = std::chrono::steady_clock;
        const auto t0 = reloj::now();
        sujeto();
        const auto t1 = reloj::now();
        base();
        const auto t2 = reloj::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        m_sujeto += s;
        m_base += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(s);
        return s;
    }
    // subject time / baseline time, or the inverse when the goal is a rate.
    void cerrar(benchmark::State& state, bool comoTasa = false)
    {
        if (m_sujeto <= 0 || m_base <= 0)
            return;
        state.counters["proporcion"] = comoTasa ? m_base / m_sujeto : m_sujeto / m_base;
        state.counters["base_ms"] = benchmark::Counter(m_base * 1e3 / double(state.iterations()));
    }

private:
    double m_sujeto = 0, m_base = 0;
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
            auto& lista = m_valores[r.run_name.str()];
            if (lista.empty())
                m_orden.push_back(r.run_name.str());
            lista.push_back(double(it->second));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void imprimir() const
    {
        if (m_orden.empty())
            return;
        std::printf("\nRatios (one value per repetition):\n");
        for (const std::string& nombre : m_orden) {
            std::vector<double> v = m_valores.at(nombre);
            std::sort(v.begin(), v.end());
            const double mediana = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
            std::string meta;
            for (const auto& [familia, texto] : m_metas)
                if (nombre.rfind(familia, 0) == 0 &&
                    (nombre.size() == familia.size() || nombre[familia.size()] == '/'))
                    meta = "  goal " + texto;
            std::printf("  %-48s min %.2f  median %.2f  max %.2f  (n=%zu)%s\n", nombre.c_str(), v.front(),
                        mediana, v.back(), v.size(), meta.c_str());
        }
    }

private:
    std::map<std::string, std::string> m_metas;
    std::map<std::string, std::vector<double>> m_valores;
    std::vector<std::string> m_orden;
};
