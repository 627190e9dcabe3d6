/* kelvo: Airy functions on double-double numbers, with their text
 * conversions. Every function is pure and may be called from any thread. */
#ifndef KELVO_KELVO_H
#define KELVO_KELVO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The unevaluated sum hi + lo of two binary64 numbers, |lo| <= ulp(hi) / 2:
 * about 32 significant digits. Callers treat it as an opaque value. */
typedef struct dd_t {
  double hi;
  double lo;
} dd_t;

/* The nearest double-double to a decimal text: an optional sign, digits with
 * an optional point, an optional exponent after "E" or "e" ("+1E+0",
 * "-25E-1", "+3141592653589793238462643383279503E-33"). Values beyond the
 * binary64 range give a signed infinity or zero; an unreadable text gives
 * NaN. */
dd_t dd_from_string(const char* text);

/* A zero-terminated decimal text of x, 34 significant digits in scientific
 * form ("3.550280538878172392600631860041835E-01"; "Inf", "-Inf", "NaN" for
 * the special values), written within size bytes; an empty text when it
 * does not fit. */
void dd_to_string(dd_t x, char* out, size_t size);

/* +infinity for a positive sign, -infinity otherwise. */
dd_t dd_infinity(int sign);
/* Nonzero exactly when x is NaN. */
int dd_is_NaN(dd_t x);
/* Positive for +infinity, negative for -infinity, 0 otherwise. */
int dd_is_infinity(dd_t x);

/* The Airy functions Ai and Bi and their first derivatives. Results beyond
 * the binary64 range are infinities (Bi above about x = 104.4) or zeros; at
 * -infinity Ai and Bi tend to 0 and their derivatives are NaN. */
dd_t airy_ai(dd_t x);
dd_t airy_bi(dd_t x);
dd_t airy_ai_prime(dd_t x);
dd_t airy_bi_prime(dd_t x);

#ifdef __cplusplus
}
#endif

#endif /* KELVO_KELVO_H */
