#H
SOURCE='HSPICE' ANALYSIS='DC Sweep'
NODES='1' SWEEPVAR='VIN'
#N 'v(a)'
#C 0.0 1 1.0:1
#C 1.0 1 2.0:1
#C 2.0 1 bad:1
#C 3.0 1 4.0:1
#;
