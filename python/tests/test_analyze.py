# SPDX-License-Identifier: GPL-3.0-or-later
"""serix.analyze: the same files and numbers as serix-batch, data frames of every kind, and clear
errors for bad arguments."""
import datetime
import os
import pickle
import signal
import subprocess
import sys
import threading
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import serix
from conftest import EXAMPLES, run_batch
from report_numbers import check_log, check_prn


def without_file_line(log):
    return log.split("\r\n", 1)[1]


@pytest.mark.parametrize("flags, arguments", [
    (["--aggregation", "monthly", "--dimensions", "2"], dict(aggregation="monthly", dimensions=2)),
    (["--aggregation", "years", "--years", "4", "--no-smoothing"], dict(aggregation="years", years=4, smoothing=False)),
    (["--aggregation", "quarterly", "--begin", "1980-2", "--end", "1999-3"],
     dict(aggregation="quarterly", begin=(1980, 2), end="1999-3")),
    (["--aggregation", "weekly", "--begin", "1999-W50", "--end", "2001-01-03"],
     dict(aggregation="weekly", begin="1999-W50", end=(2001, 1, 3))),
])
def test_a_file_gives_the_bytes_and_numbers_of_serix_batch(example, tmp_path, flags, arguments):
    run_batch(*flags, example)
    log = (tmp_path / "approval.log").read_bytes()
    prn = (tmp_path / "approval.Prn").read_bytes()

    result = serix.analyze(str(example), output=tmp_path / "py", **arguments)
    assert result.files == (str(tmp_path / "py.log"), str(tmp_path / "py.Prn"))
    assert (tmp_path / "py.log").read_bytes() == log
    assert (tmp_path / "py.Prn").read_bytes() == prn
    assert result.log.encode() == log and result.prn.encode() == prn
    check_prn(result.prn, result)
    check_log(result.log, result)


def test_repr_opens_with_the_summary_the_results_window_shows(example):
    result = serix.analyze(example, aggregation="monthly", dimensions=2)
    lines = repr(result).split("\n")
    assert lines[:2] == [
        "serix result: monthly, 468 periods (1971.01 to 2009.12), 2 dimensions, 36 items, 2145 records",
        f"weighted average metric: mean {result.metric_mean:.2f}, sd {result.metric_sd:.2f}",
    ]
    assert lines[2].startswith("note: ")


NET_SCORES = pd.DataFrame({
    "Item": list("AAAABBBBCCCCC"),
    "Date": ["2016-01-15", "2016-02-15", "2016-03-15", "2016-04-15"] * 2 +
            ["2016-01-15", "2016-02-15", "2016-03-10", "2016-03-20", "2016-04-15"],
    "Value": [3, 0, -2, 4, 5, 2, 0, -3, 1, -1, 2, -2, -4],
    "N": [500] * 4 + [800] * 4 + [600] * 5,
})


def test_keep_zeros_counts_ties_as_serix_batch_does(tmp_path):
    path = tmp_path / "net.txt"
    NET_SCORES.to_csv(path, index=False)
    run_batch("--aggregation", "monthly", "--keep-zeros", path)
    kept = serix.analyze(NET_SCORES, keep_zeros=True)
    assert kept.prn.encode() == (tmp_path / "net.Prn").read_bytes()
    assert kept.series["items"].tolist() == [3, 3, 3, 3]  # C's March, +2 and -2, is a reading of 0
    dropped = serix.analyze(NET_SCORES)
    assert dropped.series["items"].tolist() == [3, 2, 1, 3]
    assert "keep_zeros" in [n for n in dropped.notes if n.kind == "zero-readings"][0].text


def test_a_data_frame_gives_the_numbers_of_the_file(example):
    frame = pd.read_csv(example)
    result = serix.analyze(frame, aggregation="monthly", dimensions=2)
    from_file = serix.analyze(example, aggregation="monthly", dimensions=2)
    assert result.files is None
    assert result.log.startswith("Estimation Report for File: data frame\r\n")
    assert without_file_line(result.log) == without_file_line(from_file.log)
    assert result.prn == from_file.prn
    pd.testing.assert_frame_equal(result.series, from_file.series)
    pd.testing.assert_frame_equal(result.items, from_file.items)
    check_prn(result.prn, result)
    check_log(result.log, result)

    series = result.series
    assert list(series.columns) == ["dimension", "period", "label", "start", "end", "value", "items", "pairs"]
    assert series["start"].dtype == "datetime64[ns]" and series["end"].dtype == "datetime64[ns]"
    assert (series["start"] <= series["end"]).all()
    assert series.loc[1, "label"] == "1971.02" and series.loc[1, "start"] == pd.Timestamp("1971-02-01")
    assert series.loc[1, "end"] == pd.Timestamp("1971-02-28")
    assert sorted(series["dimension"].unique()) == [1, 2]


def test_periods_without_a_day_in_the_range_have_no_dates_as_in_the_series_csv(example, tmp_path):
    run_batch("--aggregation", "quarterly", "--eccentric", "--csv", example)
    csv = pd.read_csv(tmp_path / "approval.series.csv", parse_dates=["start", "end"])
    series = serix.analyze(example, aggregation="quarterly", eccentric=True).series
    assert csv["start"].isna().sum() == 39  # the fourth quarters count with the following year
    pd.testing.assert_frame_equal(series[["start", "end"]], csv[["start", "end"]])


def date_kinds(frame):
    parsed = pd.to_datetime(frame["Date"])
    serials = (parsed - pd.Timestamp("1899-12-30")).dt.days
    return {
        "texts": frame["Date"],
        "datetime64": parsed,
        "datetime64 with a time zone and a time of day": (parsed + pd.Timedelta(hours=23)).dt.tz_localize("Europe/Berlin"),
        "date objects": parsed.dt.date,
        "day numbers": serials,
        "day numbers as floats": serials.astype(float),
    }


def test_every_kind_of_date_column_gives_the_same_series(example):
    frame = pd.read_csv(example)
    expected = serix.analyze(frame).prn
    for kind, dates in date_kinds(frame).items():
        given = frame.assign(Date=dates)
        assert serix.analyze(given).prn == expected, kind


def test_columns_are_found_by_name_or_given(example):
    frame = pd.read_csv(example)
    expected = serix.analyze(frame).prn
    known = frame.rename(columns={"Item": "varname", "Date": "date", "N": "n"})[["n", "Value", "date", "varname"]]
    assert serix.analyze(known).prn == expected
    own = frame.rename(columns={"Item": "question", "Date": "fielded", "Value": "pct", "N": "size"})
    own.insert(0, "wave", 1)
    assert serix.analyze(own, name="question", date="fielded", value="pct", cases="size").prn == expected


def test_an_item_column_of_numbers_names_the_items_as_a_files_numeric_items(example):
    frame = pd.read_csv(example)
    codes = frame["Item"].str[4:].astype(int)
    expected = serix.analyze(frame.assign(Item=codes))
    assert expected.items["item"].head(3).tolist() == ["1", "2", "3"]
    for kind in ("float64", "Int64", "Float64", "category"):
        given = serix.analyze(frame.assign(Item=codes.astype(kind)))
        assert given.log == expected.log, kind
        pd.testing.assert_frame_equal(given.items, expected.items)
    assert {"0.5", "1", "18"} <= set(serix.analyze(frame.assign(Item=codes / 2)).items["item"])


def test_item_codes_that_agree_to_15_digits_stay_two_items(example):
    frame = pd.read_csv(example)
    codes = frame["Item"].str[4:].astype(int)
    # k/3 and a code one unit in the 16th digit away: the shortest texts that read back tell them apart.
    thirds = (codes / 3).where(codes != 3, 0.3333333333333334)
    names = set(serix.analyze(frame.assign(Item=thirds)).items["item"])
    assert {"0.3333333333333333", "0.3333333333333334", "0.6666666666666666"} <= names


def test_the_keywords_are_the_option_tables_as_the_r_package_has_them():
    import inspect
    import re
    parameters = inspect.signature(serix.analyze).parameters
    arguments = EXAMPLES.parent / "r" / "R" / "arguments.R"
    header = arguments.read_text().split("{", 1)[0]
    r_names = re.findall(r"(\w+) =", header)
    assert list(parameters)[1:] == r_names
    assert parameters["aggregation"].default == "monthly" and parameters["threads"].default == 0
    assert [p for p in parameters if parameters[p].kind is inspect.Parameter.POSITIONAL_OR_KEYWORD] == [
        "data", "aggregation", "dimensions"]
    for name in r_names:
        assert f"\n    {name}: " in serix.analyze.__doc__, name
    with pytest.raises(TypeError, match="unexpected keyword argument 'quiet'"):
        serix.analyze("x.txt", quiet=True)


@pytest.mark.parametrize("threads", [0, 1, 3])
def test_every_thread_count_and_the_largest_seed_give_the_same_band(example, threads):
    frame = pd.read_csv(example)
    reference = serix.analyze(frame, aggregation="annual", band=6, seed=2 ** 64 - 1, threads=1)
    given = serix.analyze(frame, aggregation="annual", band=6, seed=2 ** 64 - 1, threads=threads)
    assert given.band == {"replicates": 6, "failed": 0, "seed": 2 ** 64 - 1, "construction": "centred"}
    pd.testing.assert_frame_equal(given.series, reference.series)


def with_topics(frame):
    return frame.assign(topic=frame["Item"].str[4:].astype(int) % 2 + 1, weight=1.5)


def test_a_query_selects_over_the_frames_numeric_columns(example):
    frame = with_topics(pd.read_csv(example))
    selected = serix.analyze(frame, query="topic=2 and N>0")
    alone = serix.analyze(frame[frame["topic"] == 2])
    assert selected.query == f"Query Specification: TOPIC=2 AND N>0\r\n{(frame['topic'] == 2).sum()} records after query"
    assert selected.prn == alone.prn
    pd.testing.assert_frame_equal(selected.items, alone.items)


def test_a_band_adds_lower_and_upper_the_same_for_any_number_of_threads(example):
    frame = pd.read_csv(example)
    plain = serix.analyze(frame, aggregation="annual", dimensions=2)
    one = serix.analyze(frame, aggregation="annual", dimensions=2, band=12, seed=5, threads=1)
    two = serix.analyze(frame, aggregation="annual", dimensions=2, band=12, seed=5, threads=2)
    other = serix.analyze(frame, aggregation="annual", dimensions=2, band=12, seed=6, threads=2)
    assert "lower" not in plain.series and plain.band is None
    assert one.band == {"replicates": 12, "failed": 0, "seed": 5, "construction": "centred"}
    assert (one.series["lower"] <= one.series["upper"]).all()
    assert (one.series["upper"] > one.series["lower"]).any()
    pd.testing.assert_frame_equal(one.series, two.series)
    assert not one.series["lower"].equals(other.series["lower"])
    # The band leaves the run's own numbers, and its files, as they were.
    pd.testing.assert_frame_equal(one.series.drop(columns=["lower", "upper"]), plain.series)
    assert one.log == plain.log and one.prn == plain.prn


def test_missing_values_and_counts_follow_the_file_rules(example):
    frame = pd.read_csv(example)
    gaps = frame.copy()
    gaps.loc[::7, "Value"] = np.nan
    gaps.loc[::5, "N"] = np.nan
    dropped = frame.drop(index=frame.index[::7]).copy()
    dropped.loc[dropped.index % 5 == 0, "N"] = 0  # missing and zero counts both count as 1000
    assert serix.analyze(gaps).prn == serix.analyze(dropped).prn


@pytest.mark.parametrize("change, arguments, message", [
    (None, dict(aggregation="fortnightly"),
     'Serix: Unknown aggregation "fortnightly": choose daily, weekly, monthly, quarterly, annual or years.'),
    (None, dict(date="Datum"),
     'Serix: The data frame has no column "Datum" for the date; its columns are Item, Date, Value, N.'),
    (lambda f: f[["Item", "Date", "Value"]], {},
     "Serix: The data frame has no column for the number of cases: name it with cases; its columns are Item, Date, "
     "Value."),
    (lambda f: f.iloc[0:0], {}, "Serix: The data frame has no rows."),
    (lambda f: f.assign(Date=pd.to_datetime(f["Date"]).where(f.index % 500 != 3)), {},
     'Serix: The date column "Date" is missing (NA) in 5 of 2145 rows: rows 4, 504, 1004, 1504 and 2004. Every '
     "record needs a date: drop those rows or give them one."),
    (lambda f: f.assign(Date=f["Date"].where(f.index != 9)), {},
     'Serix: The date column "Date" is missing (NA) in 1 of 2145 rows: row 10.'),
    (lambda f: f.assign(Value=f["Value"].astype(str).where(f.index != 2, "n/a")), {},
     'Serix: Row 3 of the data frame: the value "n/a" in column "Value" is not a number.'),
    (None, dict(dimensions=3), "Serix: The number of dimensions to extract is 1 or 2, not 3."),
    (lambda f: f.assign(Item=f["Item"].str[4:].astype(float).where(f.index != 4)), {},
     'Serix: The item-name column "Item" is missing (NA) in 1 of 2145 rows: row 5.'),
    (None, dict(band=2 ** 40), "Serix: The number of band replicates is at most 2147483647, not 1099511627776."),
    (None, dict(threads=-2 ** 31 - 1), "Serix: The number of threads is 0 (all cores) or more, not -2147483649."),
    (None, dict(seed=2 ** 64), "Serix: The band's seed is a whole number from 0 to 2^64 - 1, not 18446744073709551616."),
    (None, dict(output="out/"), 'Serix: output "out/" names a directory; give the directory and the file name root'),
    (None, dict(aggregation="years"), 'Serix: the prompt "Number of Years" needs an answer: give years'),
    (None, dict(aggregation="annual", years=4),
     "Serix: A number of years goes with the aggregation by years, not with the annual aggregation."),
    (None, dict(seed=-1), "Serix: The band's seed is a whole number from 0 to 2^64 - 1, not -1."),
    (None, dict(band=-3), "Serix: The number of band replicates is 0 (no band) or more, not -3."),
    (None, dict(begin="1990-3-1"),
     "Serix: The beginning of the range takes year and period with the monthly aggregation, not 3 fields."),
])
def test_bad_arguments_raise_serix_error_with_the_message(example, change, arguments, message):
    frame = pd.read_csv(example)
    if change is not None:
        frame = change(frame)
    with pytest.raises(serix.Error) as raised:
        serix.analyze(frame, **arguments)
    if message is not None:
        assert str(raised.value).startswith(message)
    assert raised.value.title == "Serix" and raised.value.text


def test_an_unreadable_date_text_names_its_row(example):
    frame = pd.read_csv(example)
    frame.loc[6, "Date"] = "1990-13-15"
    with pytest.raises(serix.Error, match=r'^Serix: Row 7 of the data frame: the date "1990-13-15" in column "Date" '
                                          r"is not a date \(month/day/year or year-month-day\)\.$"):
        serix.analyze(frame)


def test_file_failures_carry_serixs_message(tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("Item,Date,Value,N\nA,1990-01-01,50,100\nA,1990-13-01,51,100\n")
    with pytest.raises(serix.Error) as raised:
        serix.analyze(bad)
    assert raised.value.title == "Read error in Module PreRead"
    assert raised.value.text == (f'{bad}, data line 2 (line 3 of the file): the date field "1990-13-01" is not a '
                                 "date (month/day/year or year-month-day).")
    with pytest.raises(serix.Error, match="^Serix: name, date, value and cases choose the columns of a data frame"):
        serix.analyze(bad, name="Item")


def test_arguments_of_the_wrong_type_raise_type_error(example):
    with pytest.raises(TypeError, match="data is a file path or a pandas DataFrame, not list"):
        serix.analyze([1, 2, 3])
    with pytest.raises(TypeError, match="dimensions takes a whole number, not float"):
        serix.analyze(example, dimensions=1.5)
    with pytest.raises(TypeError, match="aggregation takes a text, not NoneType"):
        serix.analyze(example, aggregation=None)
    with pytest.raises(TypeError, match="query takes a text, not int"):
        serix.analyze(example, query=1)
    with pytest.raises(TypeError, match="band takes a whole number, not bool"):
        serix.analyze(example, band=True)
    # numpy's integers are whole numbers, as numbers.Integral has them.
    assert serix.analyze(example, aggregation="annual", dimensions=np.int64(1), years=None).prn == \
        serix.analyze(example, aggregation="annual").prn


def test_an_error_survives_pickling_as_a_worker_sends_it():
    again = pickle.loads(pickle.dumps(serix.Error("Serix", "The data frame has no rows.")))
    assert (again.title, again.text, str(again)) == ("Serix", "The data frame has no rows.",
                                                     "Serix: The data frame has no rows.")


@pytest.mark.parametrize("threads", [1, 4])
def test_ctrl_c_during_a_band_raises_keyboard_interrupt(example, threads):
    # SIGINT, as Ctrl-C sends it, half a second into a band far longer than that.
    timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            serix.analyze(str(example), aggregation="monthly", band=20000, threads=threads)
    finally:
        timer.cancel()
    # The module is usable again after the interrupt.
    assert len(serix.analyze(str(example), aggregation="annual").series) > 0


def test_the_smoother_choices(example, tmp_path):
    run_batch("--aggregation", "quarterly", "--smoother", "state-space", example)
    result = serix.analyze(str(example), aggregation="quarterly", smoother="state-space", output=tmp_path / "py")
    assert (tmp_path / "py.log").read_bytes() == (tmp_path / "approval.log").read_bytes()
    assert (tmp_path / "py.Prn").read_bytes() == (tmp_path / "approval.Prn").read_bytes()
    assert result.smoother == "state-space"
    assert "\r\nExponential Smoothing: Off\r\nState-Space Smoothing: On\r\n" in result.log
    assert any(n.kind == "state-space-fit" for n in result.notes)

    # smoothing=False is the smoother "none"; the default is the exponential smoothing.
    off = serix.analyze(example, aggregation="quarterly", smoothing=False)
    none = serix.analyze(example, aggregation="quarterly", smoother="none")
    assert off.smoother == none.smoother == "none" and off.log == none.log and off.prn == none.prn
    default = serix.analyze(example, aggregation="quarterly")
    exponential = serix.analyze(example, aggregation="quarterly", smoother="exponential")
    assert default.smoother == "exponential" and default.log == exponential.log
    assert "State-Space" not in default.log

    with pytest.raises(serix.Error, match="contradicts smoother state-space"):
        serix.analyze(example, smoothing=False, smoother="state-space")
    with pytest.raises(serix.Error, match='Unknown smoother "kalman"'):
        serix.analyze(example, smoother="kalman")


def test_an_error_names_its_kind_for_callers_that_act_on_it(example, tmp_path):
    text = tmp_path / "poll.txt"
    text.write_text("A,1/1/1990,50,100\n")
    cases = [
        (lambda: serix.analyze(str(example), aggregation="fortnightly"), "usage", None),
        (lambda: serix.analyze(pd.read_csv(example).iloc[0:0]), "input", None),
        (lambda: serix.analyze(str(tmp_path / "missing.txt")), "file", None),
        # A text file read as Stata: the reader's message, then what the file looks like.
        (lambda: serix.analyze(str(text), kind="stata", output=tmp_path / "out"), "input",
         "\nIt looks like a text file: choose --kind ascii."),
    ]
    for run, kind, ending in cases:
        with pytest.raises(serix.Error) as raised:
            run()
        assert raised.value.kind == kind, raised.value
        if ending is not None:
            assert raised.value.text.endswith(ending), raised.value.text


def shifted(frame, years):
    """The frame's records moved by whole years (days past the 28th kept to the 28th)."""
    dates = pd.to_datetime(frame["Date"])
    return frame.assign(Date=[datetime.date(d.year + years, d.month, min(d.day, 28)) for d in dates])


@pytest.mark.parametrize("shift, dtype", [
    (0, "datetime64[ns]"),
    (-480, "object"),  # 1491 to 1522
    (300, "object"),   # 2271 to 2302
    (-300, "object"),  # 1671 to 1702: one period before 1677-09-22 turns the whole run to date objects
])
def test_dates_outside_pandas_range_come_as_date_objects(example, tmp_path, shift, dtype):
    frame = pd.read_csv(example)
    reference = serix.analyze(shifted(frame, 0), aggregation="annual").series
    result = serix.analyze(shifted(frame, shift), aggregation="annual", output=tmp_path / "far")
    series = result.series
    assert series["start"].dtype == dtype and series["end"].dtype == dtype
    assert (tmp_path / "far.log").exists()
    for column in ("start", "end"):
        expected = [d.replace(year=d.year + shift) for d in reference[column].dt.date]
        given = list(series[column]) if dtype == "object" else list(series[column].dt.date)
        assert given == expected


def test_a_condition_that_cannot_be_read_raises_serix_error(example):
    frame = with_topics(pd.read_csv(example))
    with pytest.raises(serix.Error, match=r"^Serix: .*\(TOPIC=1"):
        serix.analyze(frame, query="(topic=1")


@pytest.mark.parametrize("change, arguments, message", [
    (lambda f: f.assign(Item=f["Item"].where(f.index != 3, "item\udc80")), {},
     r"^Serix: Row 4 of the item name column \"Item\" holds '\\udc80', which is no Unicode character"),
    (lambda f: f.rename(columns={"Value": "Value\ud800"}), {},
     r"^Serix: The name of a column of the data frame holds '\\ud800'"),
    (None, dict(query="topic\udcff=1"), r"^Serix: query holds '\\udcff'"),
    (lambda f: f.assign(Value=f["Value"] + 1j), {},
     r'^Serix: The value column "Value" holds complex numbers; it takes real ones\.$'),
    (lambda f: f.assign(N=f["N"].astype(object).where(f.index != 5, 3 + 2j)), {},
     r'^Serix: The number of cases column "N" holds complex numbers'),
    (lambda f: f.assign(Date=(pd.to_datetime(f["Date"]) - pd.Timestamp("1899-12-30")).dt.days.astype(float)
                        .where(f.index != 2, -1e9)), {},
     r'^Serix: Row 3 of the data frame: the day number -1e\+09 in column "Date" is outside the calendar'),
    (None, dict(kind="csv"), r"^Serix: kind is for a file"),
    (None, dict(columns={"N": 4}), r"^Serix: columns answers a file's column prompts"),
])
def test_arguments_a_run_cannot_take_raise_serix_error_naming_them(example, change, arguments, message):
    frame = pd.read_csv(example)
    if change is not None:
        frame = change(frame)
    with pytest.raises(serix.Error, match=message):
        serix.analyze(frame, **arguments)


def test_a_complex_column_that_feeds_nothing_is_no_query_column(example):
    frame = pd.read_csv(example)
    plain = serix.analyze(frame)
    assert serix.analyze(frame.assign(phase=1 + 2j)).prn == plain.prn


BAND_UNDER_A_LIMIT = """
import resource, sys
resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
import serix
try:
    serix.analyze(sys.argv[1], aggregation="annual", band=10 ** 7, threads=1)
except serix.Error as e:
    print(e)
"""


def test_a_band_too_large_for_the_memory_raises_serix_error_naming_its_table(example):
    """In a child process under 1 GiB of address space (10^7 replicates need 2.03 GiB)."""
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1")
    done = subprocess.run([sys.executable, "-c", BAND_UNDER_A_LIMIT, str(example)], capture_output=True, text=True,
                          env=env, timeout=600)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("Serix: Out of memory: the band's table of 10000000 replicates x 1 dimension x "
                                  "39 periods needs 2180000000 bytes"), done.stdout
