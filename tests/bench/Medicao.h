#pragma once
// What the benchmarks share: their first two arguments and the median.
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

namespace medicao {
// A whole number of at least `minimo`.
inline bool numero(const char *texto, int minimo, int &valor)
{
    bool ok = false;
    valor = QString::fromLocal8Bit(texto).toInt(&ok);
    return ok && valor >= minimo;
}

// True when any argument asks for the usage. Read before anything else: a
// mistake must not cost the minutes of the set-up.
inline bool pedeAjuda(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return true;
    return false;
}

// `copias` and `rodadas` from the first two arguments where given (at
// least `minimoCopias` copies, and two rounds: one warm-up, one measured);
// false on a mistake.
inline bool copiasERodadas(int argc, char **argv, int minimoCopias, int &copias, int &rodadas)
{
    return !(argc > 1 && !numero(argv[1], minimoCopias, copias)) && !(argc > 2 && !numero(argv[2], 2, rodadas));
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
}
