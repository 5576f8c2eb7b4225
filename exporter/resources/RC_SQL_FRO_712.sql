create or alter procedure NAV_SZLAEXP_SZLA_FRO_712 (
  PDATTOL date,
  PDATUIG date,
  PHTLNUM integer,
  PATUTAL char(1),
  PBELSZA char(1),
  PELONLK char(1),
  PNULNLK char(1))
returns (
  SZLASRC integer,
  SZLANUM integer,
  KELTDAT date,
  SZLASZAM varchar(20),
  SZLATIP varchar(3),
  ELOZMSZLASZAM varchar(20),
  VEVADOSZAM varchar(13),
  VEVNEV varchar(60),
  VEVCIM varchar(90),
  AFAOSZ numeric(15,4),
  VALKOD varchar(3),
  BRUOSZ numeric(15,4))
as
declare KELTEV integer;
declare BTOKOD varchar(3);
declare SORSZA integer;
declare BTOAZO varchar(5);
declare STORNO char(1);
declare SZLTIP char(1);
declare STOSRC integer;
declare STONUM integer;
begin
  for select a.SZASRC, a.SZANUM, a.NAPDAT, a.KELTEV, a.BTOKOD, a.SORSZA, t.BTOAZO,
             a.STORNO, a.SZLTIP, a.STOSRC, a.STONUM,
             p.ADOSZA, case when trim(p.PARNEV) <> '' then p.PARNEV else p.VENNEV end,
             substring(coalesce(p.PARIRA, '') || ' ' || coalesce(p.PARVAR, '') || ', ' ||
                       coalesce(p.PARCIM, '') from 1 for 90),
             a.VALKOD
        from HOTXSZA a
        join HOTHTL h on h.HTLNUM = a.HTLNUM
        join HOTTEL t on t.TELNUM = h.TELNUM
        join HOTXSZP p on p.SZASRC = a.SZASRC and p.SZANUM = a.SZANUM
        left join HOTPAR r on r.PARSRC = p.PARSRC and r.PARNUM = p.PARNUM
       where a.NAPDAT between :PDATTOL and :PDATUIG
         and a.HTLNUM = :PHTLNUM
         and a.ALREND = 'FRO'
         and (:PELONLK = 'N' or a.ELOLEG is distinct from 'I')
         and (r.BELFAA = 'N' or r.PARKOD is null)
         and not exists (select 1 from HOTOSR o
                          where o.SZASRC = a.SZASRC and o.SZANUM = a.SZANUM)
         and not exists (select 1 from HOTXFIZ f
                          where f.SZASRC = a.SZASRC and f.SZANUM = a.SZANUM
                            and ((f.FIZTIP = 10 and :PBELSZA = 'N')
                              or (f.FIZTIP = 8 and :PATUTAL = 'N')))
       order by a.NAPDAT, a.BTOKOD, a.SORSZA
        into :SZLASRC, :SZLANUM, :KELTDAT, :KELTEV, :BTOKOD, :SORSZA, :BTOAZO,
             :STORNO, :SZLTIP, :STOSRC, :STONUM,
             :VEVADOSZAM, :VEVNEV, :VEVCIM, :VALKOD
  do
  begin
    execute procedure GET_SZAMLASZAM('FRO', :KELTEV, :BTOKOD, :SORSZA, :BTOAZO)
      returning_values :SZLASZAM;

    if (STORNO = 'J' or SZLTIP = 'J') then
      SZLATIP = 'SZN';
    else if (SZLTIP = 'M' or (STORNO = 'N' and STONUM is not null)) then
      SZLATIP = 'MN';
    else
      SZLATIP = 'NOR';

    ELOZMSZLASZAM = null;
    if (SZLATIP <> 'NOR') then
    begin
      select a.KELTEV, a.BTOKOD, a.SORSZA, t.BTOAZO
        from HOTXSZA a
        join HOTHTL h on h.HTLNUM = a.HTLNUM
        join HOTTEL t on t.TELNUM = h.TELNUM
        join HOTXSZP p on p.SZASRC = a.SZASRC and p.SZANUM = a.SZANUM
       where a.SZASRC = :STOSRC and a.SZANUM = :STONUM
        into :KELTEV, :BTOKOD, :SORSZA, :BTOAZO;
      if (row_count > 0) then
        execute procedure GET_SZAMLASZAM('FRO', :KELTEV, :BTOKOD, :SORSZA, :BTOAZO)
          returning_values :ELOZMSZLASZAM;
    end

    select sum(x.AFAOSZ), sum(x.VALBRUOSZ)
      from HOTXSZT_TAR x
     where x.SZASRC = :SZLASRC and x.SZANUM = :SZLANUM
       and x.BONTIP in ('N', 'O')
       and (:PELONLK = 'N' or x.TIPUSA is distinct from 4)
      into :AFAOSZ, :BRUOSZ;

    if (abs(BRUOSZ) < 900000 and
        (PNULNLK = 'N' or BRUOSZ not between -0.01 and 0.01)) then
      suspend;
  end
end!!
