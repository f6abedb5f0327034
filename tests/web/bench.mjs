// The page's figures for bench/run, one `name: value` line each:
//   web_wasm_and_script_gzip_kib   quillden.wasm and quillden.js at gzip -9 (goal: at most 1024)
//   web_page_gzip_kib              the same with the page's HTML, CSS and scripts
//   web_single_file_kib            quillden.html, the page in one file, as it stands
//   web_single_file_gzip_kib       the same at gzip -9
//   web_first_design_ms            from the start of loading the page to its first design shown,
//                                  the median of 10 loads (goal: at most 1000)
//   web_keystroke_design_ms        from a keystroke to the page showing its design's figures (the
//                                  JSON, the summary, the report, the parts and the BOM), the
//                                  median of 200 keystrokes, each on a page done with the one
//                                  before (its schematic and plot drawn), and their 90th
//                                  percentile (_p90_ms); _4x_ the same with Chromium's CPU
//                                  throttling at 4 (a mid-range phone; goal: p90 within a 60 Hz
//                                  frame, 16.7)
//   web_keystroke_command_ms       of that, the design command's own runs
//   web_keystroke_frame_ms         from the keystroke to the next frame painted
//   web_keystroke_task_ms          from the keystroke to a task the page posts itself as it lands
//                                  (and _p90_ms): the soonest any answer of a worker can be
//                                  shown, since chromium runs no task of the page between a key
//                                  press and the frame that draws it
import { launch, load, openPage, pageSizes, printPageSizes, serve } from './harness.mjs';

const LOADS = 10;
const KEYSTROKES = 200;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length * p)];

printPageSizes(pageSizes());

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
  await tab.evaluate(() => {
    const channel = new MessageChannel();
    let since = 0;
    channel.port1.onmessage = () => {
      window.lastTaskMs = performance.now() - since;
    };
    document.getElementById('load').addEventListener('input', (event) => {
      since = event.timeStamp;
      channel.port2.postMessage(0);
    });
  });
  await tab.focus('#load');
  await tab.keyboard.press('End');
  const cdp = await tab.context().newCDPSession(tab);
  for (const rate of [1, 4]) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const design = [];
    const command = [];
    const frame = [];
    const task = [];
    for (let i = 0; i < KEYSTROKES; i++) {
      const before = await tab.evaluate(() => window.quilldenPage.timings.designs);
      await tab.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
      await tab.waitForFunction((n) => window.quilldenPage.timings.designs > n &&
        window.quilldenPage.timings.lastFrameMs !== undefined && window.quilldenPage.settled &&
        window.lastTaskMs !== undefined, before);
      const t = await tab.evaluate(() => {
        const timings = { ...window.quilldenPage.timings, task: window.lastTaskMs };
        window.quilldenPage.timings.lastFrameMs = undefined;
        window.lastTaskMs = undefined;
        return timings;
      });
      task.push(t.task);
      design.push(t.lastDesignMs);
      command.push(t.lastCommandMs);
      frame.push(t.lastFrameMs);
    }
    const x = rate === 1 ? '' : `_${rate}x`;
    console.log(`web_keystroke_design${x}_ms: ${median(design).toFixed(2)}`);
    console.log(`web_keystroke_design${x}_p90_ms: ${percentile(design, 0.9).toFixed(2)}`);
    console.log(`web_keystroke_command${x}_ms: ${median(command).toFixed(2)}`);
    console.log(`web_keystroke_frame${x}_ms: ${median(frame).toFixed(2)}`);
    console.log(`web_keystroke_task${x}_ms: ${median(task).toFixed(2)}`);
    console.log(`web_keystroke_task${x}_p90_ms: ${percentile(task, 0.9).toFixed(2)}`);
  }
} finally {
  await browser.close();
  await server.close();
}
