// The page's figures for bench/run, one `name: value` line each:
//   web_wasm_and_script_gzip_kib   quillden.wasm and quillden.js at gzip -9 (goal: at most 1024)
//   web_page_gzip_kib              the same with the page's HTML, CSS and scripts
//   web_first_design_ms            from the start of loading the page to its first design shown,
//                                  the median of 10 loads (goal: at most 1000)
//   web_keystroke_design_ms        from a keystroke to the page showing the design with its
//                                  verification (no Monte Carlo): the JSON, the parts, the
//                                  warnings, the schematic and the plot; the median of 200
//                                  keystrokes (goal: at most 5), and their 90th percentile
//   web_keystroke_command_ms       of that, the design command's own run
//   web_keystroke_frame_ms         from the keystroke to the next frame painted
import path from 'node:path';
import { gzipSize, launch, load, openPage, serve, webDir } from './harness.mjs';

const LOADS = 10;
const KEYSTROKES = 200;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length * p)];

const wasm = gzipSize(path.join(webDir, 'quillden.wasm')) +
  gzipSize(path.join(webDir, 'quillden.js'));
const page = ['index.html', 'page.js', 'bode_plot.js', 'page.css']
  .reduce((total, file) => total + gzipSize(path.join(webDir, file)), wasm);
console.log(`web_wasm_and_script_gzip_kib: ${(wasm / 1024).toFixed(1)}`);
console.log(`web_page_gzip_kib: ${(page / 1024).toFixed(1)}`);

const server = await serve();
const browser = await launch();
try {
  const tab = await openPage(browser, server.origin);
  const first = [];
  for (let i = 0; i < LOADS; i++) {
    await load(tab, server.origin, '?supply=dual&fLow=60&fHigh=20000&vinPkPk=1&voutPkPk=10' +
      '&vcc=12&loadOhms=10k&tolerancePct=1');
    first.push(await tab.evaluate(() => window.quilldenPage.timings.firstDesignMs));
  }
  console.log(`web_first_design_ms: ${median(first).toFixed(1)}`);

  // Typing at the end of the load, each keystroke a design: 10k1, 10k, 10k1, ...
  await tab.focus('#load');
  await tab.keyboard.press('End');
  const design = [];
  const command = [];
  const frame = [];
  const before = await tab.evaluate(() => window.quilldenPage.timings.designs);
  for (let i = 0; i < KEYSTROKES; i++) {
    await tab.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
    await tab.waitForFunction((n) => window.quilldenPage.timings.designs >= n &&
      window.quilldenPage.timings.lastFrameMs !== undefined, before + i + 1);
    const t = await tab.evaluate(() => {
      const timings = { ...window.quilldenPage.timings };
      window.quilldenPage.timings.lastFrameMs = undefined;
      return timings;
    });
    if (t.lastCommandMs === undefined) throw new Error('no design at a keystroke');
    design.push(t.lastDesignMs);
    command.push(t.lastCommandMs);
    frame.push(t.lastFrameMs);
  }
  console.log(`web_keystroke_design_ms: ${median(design).toFixed(2)}`);
  console.log(`web_keystroke_design_p90_ms: ${percentile(design, 0.9).toFixed(2)}`);
  console.log(`web_keystroke_command_ms: ${median(command).toFixed(2)}`);
  console.log(`web_keystroke_frame_ms: ${median(frame).toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
