// The designer's page. Every answer comes from the design command itself, compiled to
// WebAssembly (quillden.js): the form's texts become its arguments, as they would be typed after
// `quillden design`, and what it prints is shown as it stands. The figures are designed where the
// keystroke lands (about a millisecond), so they show in the keystroke's own frame: Chromium runs
// none of the page's tasks between a key press and the frame that draws it, a worker's answer
// among them, so figures from a worker would show a frame later. The schematic and the plot, and
// the Monte Carlo, come from workers (design_worker.js) that the page never waits on. Every figure
// and text is the command's, and the plot's axes, its legend's place and its words are the core's
// layout, as --plot draws them (bode_plot.js asks the binding for them); the page adds no rule of
// its own, only where things go on its screen: which of the report's lines the summary shows, and
// the plot's margins and texts for the width it has.
/* global BodePlot, createQuillden, DesignCommand */

// The entries, in the form's order: the element, the command's option, the name in the address
// (the batch's column) and other names an address may use.
const ENTRIES = [
  { id: 'fLow', option: '--f-low', param: 'fLow', aliases: [] },
  { id: 'fHigh', option: '--f-high', param: 'fHigh', aliases: [] },
  { id: 'vin', option: '--vin', param: 'vinPkPk', aliases: ['vin'] },
  { id: 'vout', option: '--vout', param: 'voutPkPk', aliases: ['vout'] },
  { id: 'vcc', option: '--vcc', param: 'vcc', aliases: [] },
  { id: 'load', option: '--load', param: 'loadOhms', aliases: ['load'] },
  { id: 'tolerance', option: '--tolerance', param: 'tolerancePct', aliases: ['tolerance'] },
];
const CHOICES = [
  { id: 'supply', option: '--supply', param: 'supply', aliases: [] },
  { id: 'parts', option: '--parts', param: 'parts', aliases: [] },
  { id: 'caps', option: '--caps', param: 'caps', aliases: [] },
  // The resistors' and the capacitors' series: empty for the form's own tables.
  { id: 'series', option: '--series', param: 'series', aliases: [] },
  { id: 'capSeries', option: '--cap-series', param: 'capSeries', aliases: [] },
  { id: 'opamp', option: '--opamp', param: 'opamp', aliases: [] },
];
// Texts the command reads as files, each written to the module's file system under its own
// name: too long for an address, which never carries them.
const FILES = [
  { id: 'stock', option: '--stock', file: 'stock.csv' },
  { id: 'opampFile', option: '--opamp-file', file: 'my-opamps.csv' },
];
const OPAMP_ROWS_FILE = FILES[1].file;
// Every input of the request, entries, choices and files alike.
const REQUEST_INPUTS = [...ENTRIES, ...CHOICES, ...FILES];
// The form's defaults: the typical request it is traced with, and the rules the command takes
// when none is given. A bare address shows it; an address takes it for what it does not name.
const FIRST_REQUEST = {
  supply: 'dual', fLow: '60', fHigh: '20000', vin: '1', vout: '10', vcc: '12', load: '10k',
  tolerance: '1', parts: 'nearest', caps: 'nearest', series: '', capSeries: '', opamp: 'NE531N',
  stock: '', opampFile: '',
};
const HELP_HINT = "Try 'quillden design --help'.";
const ADDRESS_DELAY_MS = 150;
// Longer addresses are refused by servers and browsers alike (414 URI Too Long).
const ADDRESS_LIMIT = 2000;
// The lines of the text report's verification a designer checks first, in its order.
const SUMMARY_LINES = ['Mid-band gain', 'Worst case', '-3 dB band', 'Worst corner', 'At fLow',
  'At fHigh', 'Noise in the band', 'DC offset', 'DC headroom', 'Swing', 'Monte Carlo', 'Yield',
  'Warnings'];

// The result screen's text rows are 16 pixels high.
const PROMPT_ROW_HEIGHT = 16;

const $ = (id) => document.getElementById(id);

// An element's text, written only where it changes: a keystroke changes a few figures, and each
// write costs the page a new layout of what holds it.
function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// A table section's rows, each an array of cell texts: 'row' makes each row's first cell its
// header, 'col' every cell a column's. Where the rows and cells are as many as before (a
// keystroke changes figures, not parts), only the texts that changed are written: new cells
// would cost the whole table a new style and layout at every keystroke.
function fillRows(section, rows, headers = null) {
  const same = section.rows.length === rows.length &&
    rows.every((cells, i) => section.rows[i].cells.length === cells.length);
  if (same) {
    rows.forEach((cells, i) => cells.forEach((text, j) => setText(section.rows[i].cells[j], text)));
    return;
  }
  section.replaceChildren(...rows.map((cells) => {
    const tr = document.createElement('tr');
    cells.forEach((text, j) => {
      const header = headers === 'col' || (headers === 'row' && j === 0);
      const cell = document.createElement(header ? 'th' : 'td');
      if (header) cell.scope = headers;
      cell.textContent = text;
      tr.append(cell);
    });
    return tr;
  }));
}

// What the command's standard error says, line by line, without the program's name and without
// the hint about its own help, which the page has no use for.
function messageLines(err) {
  return err.split('\n')
    .filter((line) => line !== '' && line !== HELP_HINT)
    .map((line) => line.replace(/^quillden design: /, '').replace(/^quillden: /, ''));
}

// The worker's script: beside the page or, in the one-file page, the page's own inline scripts
// (the module, the command, the plot) and the worker's, put together.
function workerUrl() {
  const inline = document.getElementById('quillden-worker');
  if (!inline) return 'design_worker.js';
  const scripts = ['quillden-script', 'design-command-script', 'bode-plot-script'].map((id) =>
    document.getElementById(id).textContent);
  workerUrl.blob ||= URL.createObjectURL(new Blob([[...scripts, inline.textContent].join('\n;\n')],
    { type: 'text/javascript' }));
  return workerUrl.blob;
}

// A design worker: `design` posts a request's groups of runs, whose answers go to `onDesigned`.
// `ready` once its WebAssembly is loaded.
class DesignWorker {
  constructor(onDesigned, onFailed) {
    this.worker = new Worker(workerUrl());
    this.busy = false;
    this.ready = false;
    this.worker.onmessage = ({ data }) => {
      if (data.type === 'designed') onDesigned(data);
      else if (data.type === 'ready') this.ready = true;
      else if (data.type === 'failed') onFailed(data.error);
    };
    this.worker.onerror = (event) => onFailed(event.message);
  }

  // `width`: the plot's, which the worker lays it out for.
  design(id, groups, files, width) {
    this.worker.postMessage({ id, groups, files, width });
  }

  terminate() {
    this.worker.terminate();
  }
}

// The parts of a CSV line (the BOM's): fields split at commas, a quoted field whole.
function csvFields(line) {
  const fields = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (quoted) {
      if (c === '"' && line[i + 1] === '"') field += '"', i++;
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') fields.push(field), field = '';
    else field += c;
  }
  fields.push(field);
  return fields;
}

// The bill of materials as a designer reads it: the download's columns by name, each value as
// the panel shows it, each figure with its unit, the polarity in words.
const withUnit = (figure, unit) => (figure === '' ? '' : `${figure} ${unit}`);
const BOM_COLUMNS = [
  ['Reference', (row) => row.reference],
  ['Part', (row) => row.part],
  ['Value', (row) => row.shown],
  ['Series', (row) => row.series],
  ['Tolerance', (row) => withUnit(row.tolerancePct, '%')],
  ['Rating', (row) => withUnit(row.ratingV, 'V') || withUnit(row.ratingW, 'W')],
  ['Polarity', (row) => ({ true: 'polarized', false: 'non-polarized' })[row.polarized] ?? ''],
  ['Notes', (row) => row.notes],
];

class Page {
  // `command` designs the figures (and the downloads), `pictures` (a worker) the schematic and
  // the plot: a keystroke's figures never wait behind the pictures of the one before.
  constructor(command) {
    this.command = command;
    this.pictures = this.newWorker((data) => this.showPictures(data));
    this.timings = { firstDesignMs: null, lastDesignMs: null, designs: 0, monteCarlos: 0 };
    this.last = null; // the last accepted request's arguments and outputs
    this.id = 0;
    this.requested = null;
    this.settled = false;
    this.monteCarlo = null; // the Monte Carlo's worker while it designs
    this.spare = null; // the next one, loaded before it is needed
  }

  // What this build of the command offers beyond the page's fixed fields: --parts and
  // --format bom, each where the command does not refuse it, and the Monte Carlo's default runs.
  probe() {
    const request = this.arguments(FIRST_REQUEST, { parts: false, monteCarlo: false });
    const refusesOption = (args, option) => {
      const r = this.command.run(args);
      return r.status !== 0 && messageLines(r.err).some((line) => line.includes(option));
    };
    const help = this.command.run(['--help']);
    const noParts = refusesOption([...request, '--parts', 'nearest'], '--parts');
    const noBom = refusesOption([...request, '--format', 'bom'], '--format');
    const choices = /--parts ([a-z]+(?:\|[a-z]+)+)/.exec(help.out);
    const runs = /--mc-runs N[\s\S]*?default (\d+)/.exec(help.out);
    // "--series SERIES  the resistors from E3, E6, ... or E192": the series the help names.
    const series = (option) => (new RegExp(
      `${option} SERIES\\s+the \\w+ from ((?:E\\d+, )*E\\d+ or E\\d+)`).exec(help.out)?.[1]
      .split(/, | or /) ?? []);
    this.features = {
      series: series('--series'),
      capSeries: series('--cap-series'),
      parts: !noParts,
      bom: !noBom,
      partChoices: choices ? choices[1].split('|') : ['nearest', 'meet'],
      monteCarloRuns: runs ? Number(runs[1]) : null,
    };
  }

  // The command's arguments for a request (the form's texts as they stand).
  arguments(request, { parts = this.features.parts, monteCarlo = false } = {}) {
    const args = ['--supply', request.supply];
    for (const entry of ENTRIES) args.push(entry.option, request[entry.id]);
    if (parts) args.push('--parts', request.parts);
    args.push('--caps', request.caps);
    if (request.series) args.push('--series', request.series);
    if (request.capSeries) args.push('--cap-series', request.capSeries);
    for (const input of FILES) if (request[input.id]) args.push(input.option, input.file);
    // The command's own op-amp unnamed: named, each run would read the library first (a fifth of
    // a keystroke's design), for the same answer.
    if (request.opamp !== FIRST_REQUEST.opamp) args.push('--opamp', request.opamp);
    if (!monteCarlo) args.push('--mc-runs', '0');
    return args;
  }

  // The files a request's arguments name, with their texts.
  files(request) {
    return Object.fromEntries(FILES.filter((input) => request[input.id])
      .map((input) => [input.file, request[input.id]]));
  }

  // The op-amps the command knows: its library and the designer's rows, as `--opamp list`
  // writes them (CSV, the name first); the library alone where the rows are refused.
  opampNames(files = {}) {
    const rows = files[OPAMP_ROWS_FILE] ? ['--opamp-file', OPAMP_ROWS_FILE] : [];
    let listed = this.command.run(['--opamp', 'list', ...rows], files);
    if (listed.status !== 0) listed = this.command.run(['--opamp', 'list']);
    const names = listed.out.split('\n').slice(1).filter((line) => line && !line.startsWith('#'))
      .map((line) => csvFields(line)[0]);
    return [...new Set(names)];
  }

  // The op-amp choice's names, the one chosen kept (offered as it stands where the command does
  // not list it, so that the command says so).
  fillOpamps(files) {
    const select = $('opamp');
    const chosen = select.value || FIRST_REQUEST.opamp;
    const names = this.opampNames(files);
    const key = names.join('\n');
    if (key === this.opampKey) return;
    this.opampKey = key;
    select.replaceChildren(...names.map((name) => new Option(name, name)));
    if (!names.includes(chosen)) select.append(new Option(chosen, chosen));
    select.value = chosen;
  }

  newWorker(onDesigned) {
    return new DesignWorker(onDesigned, (error) => {
      $('page-status').textContent = `The schematic and the plot could not be drawn: ${error}`;
    });
  }

  start() {
    this.probe();
    const partsSelect = $('parts');
    for (const choice of this.features.partChoices) {
      partsSelect.append(new Option(choice, choice));
    }
    for (const id of ['series', 'capSeries']) {
      for (const choice of this.features[id]) $(id).append(new Option(choice, choice));
    }
    this.fillOpamps();
    $('parts-field').hidden = !this.features.parts;
    $('download-bom').hidden = !this.features.bom;
    $('bom-card').hidden = !this.features.bom;
    if (this.features.monteCarloRuns !== null) {
      document.querySelector('label[for="monte-carlo"] .unit').textContent =
        `${this.features.monteCarloRuns.toLocaleString('en')} circuits`;
    }
    this.fillFromAddress();
    const form = $('request');
    // A select or the box says `input` and `change` alike: the request designs once, as it
    // changes (see update).
    form.addEventListener('input', (event) => this.update(event.timeStamp));
    form.addEventListener('change', (event) => this.update(event.timeStamp));
    form.addEventListener('submit', (event) => event.preventDefault());
    // A field the sticky form scrolls out of its own view, brought back when focused.
    form.addEventListener('focusin', (event) => {
      event.target.scrollIntoView?.({ block: 'nearest' });
    });
    // A stock list from a file is read here, into its text area: it goes nowhere else.
    $('stock-file').addEventListener('change', (event) => {
      event.stopPropagation();
      const [file] = event.target.files;
      if (!file) return;
      const reader = new FileReader();
      reader.onload = () => {
        $('stock').value = reader.result;
        this.update(performance.now());
      };
      reader.readAsText(file);
    });
    for (const kind of ['json', 'csv', 'spice', 'bom', 'plot', 'schematic']) {
      $(`download-${kind}`).addEventListener('click', () => this.download(kind));
    }
    // The bill of materials scrolls sideways where it is wider than its card, and a note says so
    // (read as the table or its box changes size, after a layout, never forcing one).
    const bomBox = $('bom-table').parentElement;
    const bomFits = new ResizeObserver(() => {
      $('bom-scroll-note').hidden = bomBox.scrollWidth <= bomBox.clientWidth;
    });
    bomFits.observe(bomBox);
    bomFits.observe($('bom-table'));
    window.addEventListener('resize', () => this.fitScreen());
    // The plot's width, read after each layout that changes it: a new width lays the plot out
    // anew.
    const plotBox = $('bode-plot');
    this.plotBoxWidth = plotBox.clientWidth;
    new ResizeObserver(() => {
      this.plotBoxWidth = plotBox.clientWidth;
      if (this.plot?.parts && this.plot.parts.w !== BodePlot.layoutWidth(this.plotBoxWidth)) {
        this.redrawPictures();
      }
    }).observe(plotBox);
    this.update(performance.now());
    // Opened with an address longer than one keeps: the form takes it, the address gives it up.
    if (location.href.length > ADDRESS_LIMIT) this.writeAddress(this.readForm());
  }

  fillFromAddress() {
    const params = new URLSearchParams(location.search);
    for (const input of [...ENTRIES, ...CHOICES]) {
      const name = [input.param, ...input.aliases].find((n) => params.has(n));
      // Read whole, as the command reads an argument; a name the address does not carry takes
      // the form's default.
      const value = name !== undefined ? params.get(name) : FIRST_REQUEST[input.id];
      const element = $(input.id);
      if (element.tagName === 'SELECT' &&
          ![...element.options].some((option) => option.value === value)) {
        // A choice the command does not know: offered as it stands, so the command says so.
        element.append(new Option(value, value));
      }
      element.value = value;
    }
    $('monte-carlo').checked = params.get('mc') === '1';
  }

  readForm() {
    const request = {};
    for (const input of REQUEST_INPUTS) request[input.id] = $(input.id).value;
    request.monteCarlo = $('monte-carlo').checked;
    return request;
  }

  // The address follows the form once typing pauses: a browser answers each replaceState slowly
  // and refuses a long run of them.
  scheduleAddress(request) {
    clearTimeout(this.addressTimer);
    this.addressTimer = setTimeout(() => this.writeAddress(request), ADDRESS_DELAY_MS);
  }

  writeAddress(request) {
    const params = new URLSearchParams();
    params.set('supply', request.supply);
    for (const entry of ENTRIES) params.set(entry.param, request[entry.id]);
    if (this.features.parts) params.set('parts', request.parts);
    params.set('caps', request.caps);
    if (request.series) params.set('series', request.series);
    if (request.capSeries) params.set('capSeries', request.capSeries);
    params.set('opamp', request.opamp);
    if (request.monteCarlo) params.set('mc', '1');
    const address = `${location.pathname}?${params}`;
    const length = new URL(address, location.href).href.length;
    const note = $('address-note');
    if (length > ADDRESS_LIMIT) {
      // Kept in the form, not in the address: it keeps the last request that fitted, or, opened
      // with one too long, none (a reload of that address would fail).
      const kept = location.href.length <= ADDRESS_LIMIT;
      note.textContent = `This request takes ${length.toLocaleString('en')} characters, more ` +
        `than an address keeps (${ADDRESS_LIMIT.toLocaleString('en')}): the address ` +
        (kept ? 'still holds the last request that fitted.' : 'holds none of it.');
      note.hidden = false;
      if (!kept) history.replaceState(null, '', location.pathname);
      return;
    }
    note.hidden = true;
    history.replaceState(null, '', address);
  }

  // A change of the request designs it once: the figures, the JSON and the report first, the
  // schematic and the plot in a second answer, and with the Monte Carlo on its figures and
  // envelope from a worker of their own when they are ready. Nothing waits on the page's thread.
  update(since) {
    const request = this.readForm();
    const args = this.arguments(request);
    const files = this.files(request);
    const key = JSON.stringify([args, files, request.monteCarlo]);
    if (key === this.requested) return;
    this.requested = key;
    this.args = args;
    this.requestFiles = files;
    this.since = since;
    const id = ++this.id;
    this.settled = false;
    this.pending = { pictures: 1, monteCarlo: request.monteCarlo ? 1 : 0, monteCarloShown: false };
    this.scheduleAddress(request);
    // The Monte Carlo of the request before, if still running, is of no use now.
    if (this.monteCarlo?.busy) {
      this.monteCarlo.terminate();
      this.monteCarlo = null;
    }
    setText($('monte-carlo-status'), '');
    this.timings.lastWaitMs = performance.now() - since;
    // The designer's rows add names to the op-amp choice: listed again where they change.
    if (files[OPAMP_ROWS_FILE] !== this.listedOpampFile) {
      this.listedOpampFile = files[OPAMP_ROWS_FILE];
      this.fillOpamps(files);
    }
    const results = [this.command.run([...args, '--format', 'json'], files)];
    if (results[0].status === 0) {
      results.push(this.command.run([...args, '--format', 'text'], files));
      if (this.features.bom) results.push(this.command.run([...args, '--format', 'bom'], files));
    }
    this.timings.lastCommandMs = performance.now() - since - this.timings.lastWaitMs;
    this.showFigures(results);
    if (results[0].status !== 0) {
      this.pending = { pictures: 0, monteCarlo: 0, monteCarloShown: false };
      this.checkSettled();
      return;
    }
    this.picturesArgs = [...args, '--format', 'json', '--png', 'screen.png', '--plot', 'plot.svg'];
    this.pictures.design(id, [[this.picturesArgs]], files, this.plotWidth());
    this.monteCarloArgs = request.monteCarlo ? this.arguments(request, { monteCarlo: true }) : null;
    if (this.monteCarloArgs) this.designMonteCarlo();
  }

  designMonteCarlo() {
    const args = this.monteCarloArgs;
    const worker = () => this.newWorker((data) => this.showMonteCarlo(data));
    // A Monte Carlo still running when the request changes ends with its worker (it cannot be
    // told to stop): a spare, loaded from the first Monte Carlo on, takes over at once rather
    // than load the WebAssembly then.
    if (!this.monteCarlo) {
      this.monteCarlo = this.spare ?? worker();
      this.spare = null;
    }
    this.spare ||= worker();
    this.monteCarlo.busy = true;
    this.monteCarlo.design(this.id, [[[...args, '--format', 'json', '--plot', 'plot.svg'],
      [...args, '--format', 'text']]], this.requestFiles, this.plotWidth());
    $('monte-carlo-status').textContent = 'Monte Carlo running\u2026';
  }

  // The plot laid out for a new width (and the schematic with it): the request's pictures, and
  // its Monte Carlo where it is shown, once more.
  redrawPictures() {
    if (!this.last || this.pending.pictures || this.pending.monteCarlo) return;
    if (this.pending.monteCarloShown) {
      this.pending.monteCarlo = 1;
      this.designMonteCarlo();
    } else {
      this.pending.pictures = 1;
      this.pictures.design(this.id, [[this.picturesArgs]], this.requestFiles, this.plotWidth());
    }
    this.checkSettled();
  }

  // The figures of the request: the command's words, the JSON, the report and its summary, the
  // parts and the bill of materials; or its refusal.
  showFigures(results) {
    const [first] = results;
    setText($('design-command'),
      `quillden design ${this.args.map(quoted).join(' ')} --format json`);
    this.showMessages(first);
    if (first.status === 0) {
      const design = JSON.parse(first.out);
      const texts = this.command.texts(design);
      this.last = { args: this.args, files: this.requestFiles, json: first.out, stem: texts.stem };
      setText($('design-json'), first.out);
      // The op-amp designed for, as the command names it.
      setText($('design-opamp'), design.verification?.model?.opamp ?? '');
      this.showReport(results[1].out);
      this.showParts(design, texts.ideals);
      this.showWarnings(design);
      if (results[2]) this.showBom(results[2].out);
      $('results').classList.remove('stale');
    } else {
      this.last = null;
      $('design-json').textContent = '';
      $('results').classList.add('stale');
      // Refused before any design: no screen to grey out, rather than an empty blue one.
      if (!this.context) $('schematic-screen').hidden = true;
    }
    if (this.downloadable !== (this.last !== null)) {
      this.downloadable = this.last !== null;
      for (const button of document.querySelectorAll('.downloads button')) {
        button.disabled = !this.downloadable;
      }
    }
    this.timings.lastDesignMs = performance.now() - this.since;
    this.timings.designs += 1;
    if (this.timings.firstDesignMs === null) this.timings.firstDesignMs = performance.now();
    // The next frame drawn with it: a task queued from the frame's callback runs after paint.
    const since = this.since;
    requestAnimationFrame(() => setTimeout(() => {
      this.timings.lastFrameMs = performance.now() - since;
    }, 0));
  }

  // The worker's schematic and plot; an older request's are dropped.
  showPictures(data) {
    if (data.id !== this.id) return;
    const [first] = data.results;
    if (first.status === 0) {
      if (first.screen) this.drawScreen(first.screen);
      if (first.plot && !this.pending.monteCarloShown) this.drawPlot(first.plot);
    }
    this.pending.pictures = 0;
    this.checkSettled();
  }

  showMonteCarlo(data) {
    if (this.monteCarlo) this.monteCarlo.busy = false;
    if (data.id !== this.id) return;
    const [json, text] = data.results;
    if (json.status === 0) {
      this.timings.monteCarlos += 1;
      this.pending.monteCarloShown = true;
      $('design-json').textContent = json.out;
      if (this.last) this.last.json = json.out;
      this.showReport(text.out);
      if (json.plot) this.drawPlot(json.plot);
    }
    $('monte-carlo-status').textContent = '';
    this.pending.monteCarlo = 0;
    this.checkSettled();
  }

  checkSettled() {
    this.settled = this.pending.pictures === 0 && this.pending.monteCarlo === 0;
  }

  // The command's words on standard error: beside the field whose option they name, and a
  // refusal whole in #design-error.
  showMessages(result) {
    const lines = messageLines(result.err);
    const byField = new Map();
    for (const line of lines) {
      const match = /^(--[a-z-]+)(?::|\s)\s*(.*)$/.exec(line);
      const input = match && REQUEST_INPUTS.find((s) => s.option === match[1]);
      if (input) byField.set(input.id, [...(byField.get(input.id) || []), match[2]]);
    }
    for (const input of REQUEST_INPUTS) {
      const message = $(`${input.id}-message`);
      const said = byField.get(input.id);
      setText(message, said ? said.join(' ') : '');
      message.classList.toggle('refused', Boolean(said) && result.status !== 0);
      const field = $(input.id);
      if (said && result.status !== 0) {
        field.setAttribute('aria-invalid', 'true');
      } else {
        field.removeAttribute('aria-invalid');
      }
    }
    const error = $('design-error');
    setText(error, result.status !== 0 ? lines.join('\n') : '');
    error.hidden = result.status === 0;
  }

  // The text report whole, and the lines of its verification a designer checks first.
  showReport(report) {
    if (report === this.report) return;
    this.report = report;
    $('design-report').textContent = report;
    const lines = new Map();
    for (const line of report.split('\n')) {
      const match = /^ {2}(\S.*?) {2,}(.*)$/.exec(line);
      if (match) lines.set(match[1], match[2]);
    }
    const shown = SUMMARY_LINES.filter((name) => lines.has(name));
    const summary = $('summary');
    // The same lines as before: their figures rewritten in place.
    if (shown.join('\n') === this.summaryNames) {
      shown.forEach((name, i) => setText(summary.children[2 * i + 1], lines.get(name)));
      return;
    }
    this.summaryNames = shown.join('\n');
    summary.replaceChildren(...shown.flatMap((name) => {
      const dt = document.createElement('dt');
      dt.textContent = name;
      const dd = document.createElement('dd');
      dd.textContent = lines.get(name);
      return [dt, dd];
    }));
  }

  showParts(design, ideals) {
    const key = JSON.stringify([design.components, ideals]);
    if (key === this.partsKey) return;
    this.partsKey = key;
    const components = design.components || [];
    fillRows($('parts-table').tBodies[0], components.map((c, i) =>
      [c.name, ideals[i], c.shown + (c.outside ? '*' : ''), c.table]), 'row');
    $('outside-note').hidden = !components.some((c) => c.outside);
  }

  showWarnings(design) {
    const warnings = design.verification?.warnings || [];
    const key = JSON.stringify(warnings);
    if (key === this.warningsKey) return;
    this.warningsKey = key;
    const items = warnings.map((w) => {
      const li = document.createElement('li');
      li.textContent = typeof w === 'string' ? w : (w.message ?? JSON.stringify(w));
      if (w.code) li.dataset.code = w.code;
      return li;
    });
    if (items.length === 0) {
      const li = document.createElement('li');
      li.className = 'none';
      li.textContent = 'none';
      items.push(li);
    }
    $('warnings').replaceChildren(...items);
  }

  // The bill of materials as the command writes it, a row a part.
  showBom(csv) {
    if (csv === this.bomCsv) return;
    this.bomCsv = csv;
    const [header, ...lines] = csv.split(/\r?\n/).filter((line) => line !== '').map(csvFields);
    const rows = lines.map((fields) => {
      const row = Object.fromEntries(header.map((name, i) => [name, fields[i] ?? '']));
      return BOM_COLUMNS.map(([, cell]) => cell(row));
    });
    const table = $('bom-table');
    fillRows(table.tHead, [BOM_COLUMNS.map(([heading]) => heading)], 'col');
    fillRows(table.tBodies[0], rows);
  }

  // The plot's width as the last layout left it (see start): asked for right after a keystroke's
  // figures are written, the element's own width would lay the whole page out there and then
  // (12 ms of a keystroke's 23 at 4x), and once more in the frame.
  plotWidth() {
    return this.plotBoxWidth;
  }

  // The plot's pieces from a worker, drawn in the frame after the figures; laid out anew where
  // the width changed since they were asked for.
  drawPlot(plot) {
    this.plot ||= new BodePlot.BodePlotView($('bode-plot'));
    cancelAnimationFrame(this.plotFrame);
    this.plotFrame = requestAnimationFrame(() => {
      this.plot.draw(plot.parts, plot.document);
      if (plot.parts.w !== BodePlot.layoutWidth(this.plotWidth())) this.redrawPictures();
    });
  }

  drawScreen(screen) {
    const canvas = $('schematic');
    $('schematic-screen').hidden = false;
    if (!this.context || canvas.width !== screen.width || canvas.height !== screen.height) {
      canvas.width = screen.width;
      canvas.height = screen.height;
      this.context = canvas.getContext('2d');
      this.fitScreen();
    }
    const image = new ImageData(new Uint8ClampedArray(screen.rgba.buffer), screen.width,
      screen.height);
    this.context.putImageData(image, 0, 0);
  }

  // Whole multiples of the screen's pixels where there is room; where there is less, the screen
  // at its own size in a box that scrolls sideways, with a note that says so (a shrunk screen's
  // 8 x 16 letters would be unreadable).
  // The screen's last text row, its menu prompt, is left out of view: the page has no menu to
  // return to (the PNG download keeps it, as the command writes it).
  fitScreen() {
    const canvas = $('schematic');
    const room = canvas.parentElement.parentElement.clientWidth;
    const scale = Math.max(1, Math.floor(room / canvas.width));
    canvas.style.width = `${canvas.width * scale}px`;
    canvas.parentElement.style.height = `${(canvas.height - PROMPT_ROW_HEIGHT) * scale}px`;
    $('schematic-scroll-note').hidden = room >= canvas.width;
  }

  download(kind) {
    if (!this.last) return;
    const { args, files, stem } = this.last;
    const save = (blob, name) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    };
    const formatted = (format, type, name) => {
      const r = this.command.run([...args, '--format', format], files);
      if (r.status !== 0) {
        $('design-error').textContent = messageLines(r.err).join('\n');
        $('design-error').hidden = false;
        return;
      }
      save(new Blob([r.out], { type }), name);
    };
    switch (kind) {
      case 'json':
        save(new Blob([this.last.json], { type: 'application/json' }), `${stem}.json`);
        break;
      case 'csv':
        formatted('csv', 'text/csv', `${stem}.csv`);
        break;
      case 'spice':
        formatted('spice', 'text/plain', `${stem}.cir`);
        break;
      case 'bom':
        formatted('bom', 'text/csv', `${stem}-bom.csv`);
        break;
      case 'plot':
        save(new Blob([this.plot.svg()], { type: 'image/svg+xml' }), `${stem}-plot.svg`);
        break;
      case 'schematic':
        $('schematic').toBlob((blob) => save(blob, `${stem}-schematic.png`), 'image/png');
        break;
    }
  }
}

// An argument as a shell would need it typed.
function quoted(text) {
  return /^[A-Za-z0-9_.,+-]+$/.test(text) ? text : `'${text.replace(/'/g, "'\\''")}'`;
}

async function main() {
  const status = $('page-status');
  try {
    const page = new Page(new DesignCommand(await createQuillden()));
    window.quilldenPage = page;
    page.start();
    status.textContent = '';
  } catch (error) {
    status.textContent = `The designer could not start: ${error}`;
    throw error;
  }
}

main();
