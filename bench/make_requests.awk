# Writes N design requests as the batch reads them (awk -v n=N -v seed=S -f make_requests.awk):
# both supplies, every tolerance, frequencies over the swing table, levels and loads over many
# decades, about one line in twenty refused by an entry check.
function pick(lo, hi) { return lo + (hi - lo) * rand() }
function logpick(lo, hi) { return exp(log(lo) + (log(hi) - log(lo)) * rand()) }
BEGIN {
  srand(seed == "" ? 1 : seed)
  split("1,5,10,,2", tolerances, ",")
  print "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,tolerancePct"
  for (i = 0; i < n; i++) {
    dual = rand() < 0.5
    fLow = logpick(20, 20000)
    fHigh = rand() < 0.8 ? logpick(fLow * 1.01, 480000) : logpick(600000, 1.1e8)
    top = fHigh <= 480000 ? (dual ? 42 : 21) : 0.17
    vout = logpick(top * 1e-3, top * 0.99)
    vin = vout * logpick(1e-3, 0.9)
    vccMin = dual ? (vout > 8 ? vout / 2 + 1 : 5) : (vout > 4 ? vout + 1 : 5)
    vcc = pick(vccMin + 0.01, 22)
    if (rand() < 0.05) vcc = 30
    printf "%s,%.6g,%.7g,%.5g,%.5g,%.4g,%.4g,%s\n", dual ? "dual" : "single", fLow, fHigh, vin,
      vout, vcc, logpick(10, 1e7), tolerances[int(rand() * 5) + 1]
  }
}
