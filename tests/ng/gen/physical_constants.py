#!/usr/bin/python3
# Correctly rounded values of the derived physical constants from their
# definitions (tests/ng/physical_constants_test.cpp), at 60 digits.
import mpmath

mpmath.mp.dps = 60
e = mpmath.mpf('1.602176634e-19')
c = mpmath.mpf(299792458)
h = mpmath.mpf('6.62607015e-34')
k = mpmath.mpf('1.380649e-23')
NA = mpmath.mpf('6.02214076e23')
mu0 = mpmath.mpf('1.25663706127e-6')
for name, v in (('hbar', h / (2 * mpmath.pi)), ('eps0', 1 / (mu0 * c ** 2)),
                ('sigma', 2 * mpmath.pi ** 5 * k ** 4 / (15 * h ** 3 * c ** 2)),
                ('F', e * NA), ('R', k * NA), ('Vm', k * NA * mpmath.mpf('273.15') / 101325),
                ('Vm_stp', k * NA * mpmath.mpf('273.15') / 100000), ('e_cgs', e * c * 10)):
    print(name, mpmath.nstr(v, 34), mpmath.nstr(v, 45))
